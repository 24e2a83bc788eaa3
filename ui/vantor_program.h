// The operator program assembled: the machine's services, the card (simulated or none), the
// document, the workers, the prompt broker and the main window, brought up in start-up order
// and taken down at exit.
#pragma once

#include "app/application.h"
#include "app/fitted_card.h"
#include "app/start_up.h"
#include "app/workers.h"
#include "app/program_document.h"
#include "machine/machine_context.h"
#include "platform/posix/exit_terminator.h"
#include "platform/posix/flock_instance_lock.h"
#include "platform/posix/spawn_launcher.h"
#include "platform/posix/steady_clock.h"
#include "platform/posix/file_counter_store.h"
#include "ui/message_box_presenter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class MainFrame;
class PluginCard;
class RealTimeDriver;
class SimulatedCard;

enum class CardChoice { Simulated, None, Hal, Plugin };

struct ProgramOptions {
    CardChoice Card = CardChoice::Simulated;
    std::string File;
    std::string CardPlugin = {};  // the plugin's file, as the operator named it
};

// "vantor [--card sim|none|hal|plugin:PATH] [FILE]"; nothing (after a usage line on standard error) when the
// arguments are not understood.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args);

class VantorProgram : private StartUpShell {
public:
    explicit VantorProgram(ProgramOptions options);
    ~VantorProgram() override;

    // Start-up; false when this copy must end at once (another copy runs).
    bool Start();
    // Exit, after the main window has closed: broker closed, workers halted and joined, every
    // output off, both axes stopped.
    void Exit();

    MainFrame* Frame() { return frame_.get(); }
    MachineContext& Machine() { return machine_; }
    SimulatedCard* Simulator() { return simulator_.get(); }
    Application& App() { return app_; }
    CMardekDoc& Document() { return doc_; }

private:
    // StartUpShell.
    void FitCard() override;
    void ShowCover() override;
    void LoadProfile() override;
    bool OpenDocument(const std::string& path) override;
    void NewDocument() override;
    void ShowMainWindow() override;
    void StartWorkers() override;

    void CreateFrame();
    void FitHalCard();

    ProgramOptions options_;
    FittedCard card_;
    std::unique_ptr<SimulatedCard> simulator_;
    std::unique_ptr<RealTimeDriver> driver_;
    std::unique_ptr<PluginCard> plugin_;
    std::unique_ptr<Card> halCard_;  // the machine through LinuxCNC's HAL (--card hal)
    SteadyClock clock_;
    QtPromptBroker prompts_;
    FileCounterStore counters_{DefaultCounterStorePaths()};
    ExitTerminator terminator_;
    DataFiles files_;
    MachineContext machine_;
    FlockInstanceLock instance_;
    Application app_;
    CMardekDoc doc_;
    Workers workers_;
    SpawnLauncher launcher_;
    std::unique_ptr<MainFrame> frame_;
    bool exited_ = false;
};

} // namespace vantor
