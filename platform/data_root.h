// The shared folder under which every data file of the machine lies.
#pragma once

#include <string>

namespace vantor {

inline constexpr const char* kDefaultDataRoot = "/var/lib/vantor";

// VANTOR_DATA_ROOT when it is set and not empty, else /var/lib/vantor. Resolved once at start-up,
// before any data file is touched; the installation creates "Brackwell Shared/Vantor" below it.
std::string ResolveDataRoot();

} // namespace vantor
