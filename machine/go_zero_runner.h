// Runs one homing request at a time on its own thread, and stops it from outside without a kill.
#pragma once

#include "machine/go_zero_thread.h"
#include "machine/homing_launcher.h"

#include <memory>
#include <mutex>
#include <thread>

namespace vantor {

struct MachineContext;

// Keeps the worker of the current request so that the pause, back and go-to commands can stop
// it. A worker ends by itself when its request is done; its object stays until the next request
// or a stop has joined its thread. It is also the status monitor's launcher for the homing and
// zero-search buttons, so Start may come from the monitor thread while a command on the operator
// interface's thread stops: one lock orders them (the worker itself never takes it).
class GoZeroRunner : public HomingLauncher {
public:
    explicit GoZeroRunner(MachineContext& machine) : machine_(machine) {}
    ~GoZeroRunner() override { Stop(); }
    GoZeroRunner(const GoZeroRunner&) = delete;
    GoZeroRunner& operator=(const GoZeroRunner&) = delete;

    // Starts a worker for the request PhotoZeroRequest names. Refused (false) while a request
    // is still running.
    bool Start();
    // The monitor's request, for the machine this runner serves.
    void StartHoming(MachineContext&) override { Start(); }
    // Clears HomingRunning and waits until the worker has ended through its end steps; does
    // nothing when no worker was started.
    void Stop();

private:
    void Join();

    MachineContext& machine_;
    std::mutex mutex_;
    std::unique_ptr<CGoZeroThread> worker_;
    std::thread thread_;
};

} // namespace vantor
