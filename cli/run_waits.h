// What a run that has stopped changing waits for, in words an operator understands.
#pragma once

#include <string>

namespace vantor {
class SimRig;
}

namespace vantor::cli {

// Reads the executor's state: call it where that is safe (virtual time, or with the executor held).
std::string WhatTheRunWaitsFor(const SimRig& rig);

} // namespace vantor::cli
