// Runs one homing request at a time on its own thread, and stops it from outside without a kill.
#pragma once

#include "machine/go_zero_thread.h"

#include <memory>
#include <thread>

namespace vantor {

struct MachineContext;

// Keeps the worker of the current request so that the pause, back and go-to commands can stop
// it. A worker ends by itself when its request is done; its object stays until the next request
// or a stop has joined its thread. Start and Stop are called from one thread (the operator
// interface's, or the status monitor's for the panel buttons), never from both at once.
class GoZeroRunner {
public:
    explicit GoZeroRunner(MachineContext& machine) : machine_(machine) {}
    ~GoZeroRunner() { Stop(); }
    GoZeroRunner(const GoZeroRunner&) = delete;
    GoZeroRunner& operator=(const GoZeroRunner&) = delete;

    // Starts a worker for the request PhotoZeroRequest names. Refused (false) while a request
    // is still running.
    bool Start();
    // Clears HomingRunning and waits until the worker has ended through its end steps; does
    // nothing when no worker was started.
    void Stop();

private:
    void Join();

    MachineContext& machine_;
    std::unique_ptr<CGoZeroThread> worker_;
    std::thread thread_;
};

} // namespace vantor
