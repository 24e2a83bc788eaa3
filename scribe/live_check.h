// The editor's check of its text: the operator program's whole load, on a machine of its own.
#pragma once

#include "scribe/check_box.h"
#include "scribe/check_settings.h"

#include <string_view>

namespace vantor::scribe {

// Loads `bytes` as the program file's content through the document's one load path and reports
// every box the load shows, each with its source line, then the hole count and, when no box was
// shown, the estimated machining time. Nothing outside is read or written: the counters go nowhere.
// Safe to call from any thread; each call has its own machine.
CheckReport CheckProgramText(std::string_view bytes, const CheckSettings& settings);

} // namespace vantor::scribe
