// The operator program's start-up, close request and exit.
#include "app/application.h"

#include "app/prompt_broker.h"
#include "app/workers.h"
#include "config/counter_values.h"
#include "config/high_data_file.h"
#include "config/last_program_file.h"
#include "config/sys_data_file.h"
#include "machine/card.h"
#include "machine/io_functions.h"
#include "machine/machine_context.h"
#include "machine/machine_counters.h"
#include "machine/machine_io.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/prompter.h"

namespace vantor {

// Takes the program through start-up, the close request and exit, working on one shared
// MachineContext and the data files. Start-up loads the parameters, claims the single instance and
// only then touches the card, restores the counters and sets up axes and outputs. Closing and exit
// clear the flags the worker threads follow and wait for those threads before the state they use
// is changed. The instance flag set at start-up decides whether exit may act on the card.
void Application::LoadConfiguration()
{
    LoadMachineParams(machine_.Params, files_);
    LoadAdvancedSettings(machine_.Advanced, files_);
}

bool Application::TakeSingleInstance()
{
    // The result is kept because Exit tests it: a copy that was refused leaves the outputs and
    // axes alone.
    holdsInstance_ = instance_.TryAcquire(kInstanceLockName);
    if (!holdsInstance_) {
        machine_.Messages.Show("已经有一个Vantor程序正在运行,不能同时运行两个", kDefaultCaption,
                               MessageIcon::Question);
    }
    return holdsInstance_;
}

void Application::InitialiseCard()
{
    int info = 0;
    const int ready = machine_.MotionCard.Init(&info);
    // Stored before the result is tested, so the word is there after a failed initialisation too.
    // A result below 1 counts as failure.
    machine_.State.CardInitWord.store(info);
    if (ready < 1)
        machine_.Messages.Show("控制卡初始化错误!,请正确安装卡驱动");
}

void Application::RestoreCounters() { LoadCounters(machine_); }

std::string Application::AskReopenLastProgram()
{
    MachineState& s = machine_.State;
    if (!machine_.Messages.AskYesNo("是否打开上一次加工的零件图形")) {
        WriteLastProgramPath(files_, "");
        s.HolesDrilled.store(0);
        s.TotalHoles.store(0);
        // The plate given up takes its repositioning with it.
        s.RepositionShiftX.store(0);
        s.RepositionShiftY.store(0);
        s.Repositioned.store(false);
        return {};
    }
    // The interrupted program resumes by count: the next run skips the holes already drilled.
    s.BreakpointHoles.store(s.HolesDrilled.load());
    // These copies must be taken before the caller loads the returned path; CarryRepositioningOver
    // writes them back afterwards.
    reopenShiftX_ = s.RepositionShiftX.load();
    reopenShiftY_ = s.RepositionShiftY.load();
    s.ResumeAvailable.store(false);
    SetOutputBits(machine_, OutputFunctionMask(machine_.Params, OutputFunction::PauseLamp));
    return ReadLastProgramPath(files_);
}

void Application::CarryRepositioningOver()
{
    MachineState& s = machine_.State;
    s.RepositionShiftX.store(reopenShiftX_);
    s.RepositionShiftY.store(reopenShiftY_);
    // The flag follows from the shifts: 0 and 0 give false, while 0 and -250 give true.
    s.Repositioned.store(reopenShiftX_ != 0 || reopenShiftY_ != 0);
    SaveCounters(machine_, CountersAll);
}

void ConfigureCardAxes(MachineContext& machine)
{
    const MachineParams& p = machine.Params;
    Card& card = machine.MotionCard;
    card.SetOutmode(kAxisX, p.XPulseMode);
    card.SetOutmode(kAxisY, p.YPulseMode);
    card.SetAxisMode(kAxisX, p.XLimitActiveHigh, p.DriveAlarmOff);
    card.SetAxisMode(kAxisY, p.YLimitActiveHigh, p.DriveAlarmOff);
}

void SwitchAllOutputsOff(MachineContext& machine)
{
    // Image and card change under one lock, so another holder of the lock cannot write between the
    // two and leave them different.
    std::lock_guard lock(machine.State.OutputLock);
    machine.State.OutputImage.store(0);
    machine.MotionCard.SetOutput(0, static_cast<std::uint32_t>(machine.Advanced.OutputLevelMask));
}

void Application::ConfigureAxes() { ConfigureCardAxes(machine_); }

void Application::SwitchOutputsOff() { SwitchAllOutputsOff(machine_); }

void Application::StopForClose(const std::function<void()>& stopPreview)
{
    MachineState& s = machine_.State;
    // An empty stopPreview is skipped, since calling an empty std::function throws.
    if (s.PreviewRunning.load() && stopPreview) {
        stopPreview();
        s.MachinePosX.store(machine_.MotionCard.GetPos(kAxisX));
        s.MachinePosY.store(machine_.MotionCard.GetPos(kAxisY));
    }
    // Each flag is cleared before its wait, so the worker has been told to stop by the time this
    // thread waits for it.
    s.AutoRun.store(false);
    WaitExecutorIdle(machine_);
    s.MonitorOn.store(false);
    WaitMonitorIdle(machine_);
    s.HomingRunning.store(false);
}

bool Application::CloseRequest(const std::function<void()>& stopPreview)
{
    MachineState& s = machine_.State;
    Card& card = machine_.MotionCard;
    // A pending restart closes without a question and without saving counters.
    if (RestartPending) {
        StopForClose(stopPreview);
        card.DecelStop(kAxisX);
        card.DecelStop(kAxisY);
        machine_.Timing.SleepMs(100);
        return true;
    }
    // The time of the session moves into the total even if the operator then answers No. Zeroing
    // it prevents a second count: 60000 plus 5000 gives 65000, and the next close request finds 0
    // and adds nothing.
    if (s.ElapsedMs.load() != 0) {
        s.TotalTimeMs.store(s.TotalTimeMs.load() + static_cast<std::uint32_t>(s.ElapsedMs.load()));
        s.ElapsedMs.store(0);
        s.ElapsedBaseMs.store(0);
        SaveCounters(machine_, CountersAll);
    }
    // The axes are slowed to a stop before the question, so they stop whatever the answer is.
    card.DecelStop(kAxisX);
    card.DecelStop(kAxisY);
    if (!machine_.Messages.AskYesNo("是否需要关闭程序?", "Vantor系统信息", MessageIcon::Warning))
        return false;
    StopForClose(stopPreview);
    machine_.Timing.SleepMs(1000);
    SaveCounters(machine_, CountersAll);
    return true;
}

bool Application::PublishParameters(const MachineParams& params, const AdvancedSettings& advanced)
{
    MachineState& s = machine_.State;
    if (s.AutoRun.load() || s.ExecutorBusy.load() || s.Mode.load() == 3 || s.HomingRunning.load() ||
        s.PreviewRunning.load())
        return false;
    // exchange pauses the monitor and remembers its former value, so one that was already off
    // stays off after the copy. The wait lets a pass still under way finish with the old values.
    const bool monitorWasOn = s.MonitorOn.exchange(false);
    WaitMonitorIdle(machine_);
    machine_.Params = params;
    machine_.Advanced = advanced;
    if (monitorWasOn)
        s.MonitorOn.store(true);
    return true;
}

void Application::Exit(PromptBroker* broker, Workers* workers)
{
    // The broker closes first: a worker still waiting on a box could not end, and joining it below
    // would block.
    if (broker != nullptr)
        broker->Close();
    if (!holdsInstance_)
        return;
    instance_.Release();
    holdsInstance_ = false;
    // The workers end before the outputs go off, so none of them can switch one on again
    // afterwards.
    if (workers != nullptr)
        workers->Stop();
    SwitchOutputsOff();
    machine_.MotionCard.SuddenStop(kAxisX);
    machine_.MotionCard.SuddenStop(kAxisY);
}

} // namespace vantor
