// Runs one preview at a time on its own thread, and stops it from outside without a kill.
#pragma once

#include "machine/preview_walk.h"

#include <memory>
#include <mutex>
#include <thread>

namespace vantor {

class CompiledProgram;
struct MachineContext;

// The walk object and its thread stay until the next preview or a stop has joined the thread, so
// a stopper can always wait for the end steps to have run.
class PreviewRunner {
public:
    PreviewRunner(MachineContext& machine, CompiledProgram& program) : machine_(machine), program_(program) {}
    ~PreviewRunner() { Stop(); }
    PreviewRunner(const PreviewRunner&) = delete;
    PreviewRunner& operator=(const PreviewRunner&) = delete;

    // Starts a walk over the program; the caller has set PreviewRunning and Mode 3.
    void Start();
    // Clears PreviewRunning and waits until the walk has ended through its end steps; does
    // nothing when no walk was started.
    void Stop();

private:
    void Join();

    MachineContext& machine_;
    CompiledProgram& program_;
    std::mutex mutex_;
    std::unique_ptr<CPreView> walk_;
    std::thread thread_;
};

// The preview command on the operator interface's thread: refused with a box while a run is in
// progress or interrupted, nothing while Mode is 3; otherwise the status monitor is paused and
// the walk starts.
void PreviewCommand(MachineContext& machine, PreviewRunner& runner);

} // namespace vantor
