// The data root from the environment.
#include "platform/data_root.h"

#include <cstdlib>

namespace vantor {

std::string ResolveDataRoot()
{
    const char* fromEnvironment = std::getenv("VANTOR_DATA_ROOT");
    if (fromEnvironment == nullptr || *fromEnvironment == '\0')
        return kDefaultDataRoot;
    return fromEnvironment;
}

} // namespace vantor
