// The single top-level window (CMainFrame): menu bar, standard toolbar, mode toolbar, status bar,
// status panel, line list, the program view, and the simulated machine's panel.
#pragma once

#include "app/command_dispatch.h"
#include "app/command_states.h"
#include "app/cycle_time_display.h"
#include "app/operator_shell.h"
#include "app/recent_files.h"
#include "app/status_panel_model.h"
#include "platform/posix/iconv_text_codec.h"
#include "ui/dialog_opener.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;

namespace vantor {

class Application;
class CMardekDoc;
class Launcher;
class ModeToolbarWidget;
class CMardekView;
class SimulatedCard;
class StatusPanel;
class Workers;
struct MachineContext;

// What the window is built over; every reference outlives the window.
struct FrameParts {
    MachineContext& Machine;
    Workers& MachineWorkers;
    CMardekDoc& Doc;
    Application& App;
    Launcher& ProgramLauncher;
    std::string Editor;
    SimulatedCard* Simulator = nullptr;  // the simulated machine, when it is the card
    std::function<void()> StopPreview;
};

class MainFrame : public QMainWindow, public OperatorShell, public StatusPanelView {
    Q_OBJECT
public:
    explicit MainFrame(FrameParts parts);
    ~MainFrame() override;

    CommandDispatch& Dispatch() { return dispatch_; }
    StatusPanel& Panel() { return *panel_; }
    CMardekView& View() { return *view_; }
    DialogOpener& Dialogs() { return *dialogs_; }
    ModeToolbarWidget& ModeBar() { return *modeBar_; }
    QListWidget& LineList() { return *lines_; }
    QDockWidget* SimulatorDock() { return simDock_; }
    // The first action bound to a command (menu item or toolbar button).
    QAction* ActionOf(CommandId command) const;

    // Longest time between two 5 ms ticks since the last reset, and the ticks counted.
    double LongestTickGapMs() const { return longestGapMs_; }
    long Ticks() const { return ticks_; }
    // The gaps longer than kSlowTickMs, with when they ended (seconds since the reset); the first
    // hundred are kept.
    struct SlowTick {
        double AtSeconds;
        double GapMs;
        double WindowCpuMs;  // what the window's thread itself computed in the gap
        double ProcessCpuMs;  // what all the program's threads computed in it
        long Waits;  // times the window's thread gave up the processor itself (poll, a lock, the X server)
        long Preemptions;  // times the system took it away
        int Cpu;  // the processor the thread was on before the gap
    };
    const std::vector<SlowTick>& SlowTicks() const { return slowTicks_; }
    static constexpr double kSlowTickMs = 40;
    void ResetTickStatistics();

    // The recent-file list of the program's settings.
    void LoadRecentFiles();

    static constexpr int kTickMs = 5;
    static constexpr int kLineListHeight = 120;

    // OperatorShell.
    std::optional<std::string> AskValue(const std::string& caption, const std::string& initial) override;
    void ShowModeToolbar(ModeToolbar form) override;
    void ShowOpenDialog() override;
    void ShowSaveAsDialog() override;
    void ShowDialog(CommandId command) override;
    void StartPreview() override {}
    void StopPreview() override;
    void RedrawView() override;
    void FocusView() override;
    void CloseWindow() override { close(); }
    void DocumentChanged(const std::string& path) override;

    // StatusPanelView.
    void SetText(PanelControl control, const std::string& text) override;
    void SetDrillingLamp(bool on) override;
    void SetClampCaption(const std::string& caption) override;
    void LayOut() override;
    int RebuildLineList() override;
    void SelectLine(int row) override;
    void ResetCurrentLine() override;

signals:
    // The close request was confirmed and the window closed: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbars();
    void BuildDocks();
    void BuildStatusBar();
    void Bind(QAction* action, CommandId command);
    void RebuildRecentMenu();
    void SaveRecentFiles();
    void Tick();
    void RefreshCommandStates();
    void ApplyStates(const StatusSnapshot& snap);
    void CollectDrivenActions();
    void DrivenActionChanged() { statesApplied_ = false; }
    void ShowCycleTime(const StatusSnapshot& snap, bool programLoaded);
    void Run(CommandId command);

    MachineContext& machine_;
    CMardekDoc& doc_;
    Application& app_;
    SimulatedCard* simulator_;
    std::function<void()> stopPreview_;
    CommandDispatch dispatch_;
    StatusPanelModel model_;
    IconvTextCodec codec_;
    RecentFiles recent_;

    StatusPanel* panel_ = nullptr;
    QDockWidget* panelDock_ = nullptr;
    QListWidget* lines_ = nullptr;
    ModeToolbarWidget* modeBar_ = nullptr;
    QToolBar* standardBar_ = nullptr;
    CMardekView* view_ = nullptr;
    QDockWidget* simDock_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentPlaceholder_ = nullptr;
    std::vector<QAction*> recentActions_;
    std::multimap<CommandId, QAction*> actions_;
    CycleTimeDisplay cycleTime_;
    QLabel* cycleTimeLabel_ = nullptr;
    std::string cycleTimeShown_;

    // The actions the command-state refresh drives, in a fixed order, and the states it applied
    // to them last. While no state changes and nothing else changed an action, a tick touches no
    // action: asking a few dozen actions their state 200 times a second is most of what an idle
    // window's thread computes.
    struct DrivenAction {
        CommandId Command;
        QAction* Action;
    };
    std::vector<DrivenAction> driven_;
    std::vector<CommandState> applied_;
    bool statesApplied_ = false;

    DialogOpener* dialogs_ = nullptr;
    QTimer tick_;
    bool tickInStepWithView_ = false;
    bool refreshing_ = false;
    std::chrono::steady_clock::time_point lastTick_{};
    double longestGapMs_ = 0;
    std::chrono::steady_clock::time_point resetAt_ = std::chrono::steady_clock::now();
    std::vector<SlowTick> slowTicks_;
    struct ThreadUsage {
        double cpuMs = 0;
        double processCpuMs = 0;
        long waits = 0;
        long preemptions = 0;
        int cpu = -1;
    };
    static ThreadUsage CurrentUsage();
    ThreadUsage lastUsage_;
    long ticks_ = 0;
};

} // namespace vantor
