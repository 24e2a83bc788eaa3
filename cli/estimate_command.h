// vantor-cli estimate: the machining time of a program, worked out without running it.
#pragma once

#include "app/cycle_time_estimate.h"

#include <cstdio>

namespace vantor::cli {

// `total<TAB>seconds`, then one `item<TAB>value` line per part of the breakdown and per count.
void PrintEstimate(std::FILE* out, const CycleTimeEstimate& estimate);

} // namespace vantor::cli
