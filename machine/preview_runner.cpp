// The preview's thread and command.
#include "machine/preview_runner.h"

#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "platform/prompter.h"

namespace vantor {

namespace {

// Lets the operator start a preview and gives its walk a thread. PreviewCommand takes Mode, quiets
// the monitor and raises PreviewRunning before Start; Stop lowers that flag and joins.
constexpr std::int32_t kModeRun = 3;

} // namespace

void PreviewRunner::Start()
{
    std::lock_guard lock(mutex_);
    // The old thread holds a raw pointer to its walk, so it is joined before walk_ is replaced.
    Join();
    walk_ = std::make_unique<CPreView>(machine_, program_);
    thread_ = std::thread([walk = walk_.get()] {
        while (walk->Pass()) {
        }
    });
}

void PreviewRunner::Stop()
{
    std::lock_guard lock(mutex_);
    if (!thread_.joinable())
        return;
    machine_.State.PreviewRunning.store(false);
    Join();
}

void PreviewRunner::Join()
{
    if (thread_.joinable())
        thread_.join();
    walk_.reset();
}

void PreviewCommand(MachineContext& machine, PreviewRunner& runner)
{
    MachineState& s = machine.State;
    if (s.AutoRun.load() || s.Interrupted.load()) {
        machine.Messages.Show("正在自动加工,不能进入其他模式!", "系统警告", MessageIcon::Error);
        return;
    }
    if (s.Mode.load() == kModeRun)
        return;
    s.Mode.store(kModeRun);
    s.MonitorOn.store(false);
    WaitMonitorIdle(machine);
    // Set before the thread starts, since the walk ends as soon as it reads false.
    s.PreviewRunning.store(true);
    runner.Start();
}

} // namespace vantor
