// The main window.
#include "ui/main_frame.h"

#include "app/application.h"
#include "app/command_states.h"
#include "app/frame_refresh.h"
#include "app/menu_table.h"
#include "app/workers.h"
#include "app/program_document.h"
#include "machine/machine_context.h"
#include "sim/sim_config.h"
#include "platform/text_codec.h"
#include "sim/simulated_card.h"
#include "ui/drawn_icons.h"
#include "ui/input_box.h"
#include "ui/mardek_view.h"
#include "ui/mode_toolbar.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "ui/sim_panel.h"
#include "ui/status_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <sched.h>
#include <sys/resource.h>
#include <time.h>

namespace vantor {

namespace {

// Builds the main window and drives it from one 5 ms timer. Commands from the menus and toolbars
// meet in Run, which offers them to the program view first and then to the dispatcher. Each tick
// takes a snapshot of the machine state, updates the status panel and the cycle time, then brings
// the actions' enabled and checked states up to date. The build steps depend on their order, since
// later ones look up menus and actions made by earlier ones. Closing passes through closeEvent,
// which stops the timer before it emits Closed.
const QString kOrganisation = QStringLiteral("数控钻孔软件");
const QString kApplication = QStringLiteral("Vantor");
const QString kRecentGroup = QStringLiteral("Recent File List");

// Shows the file name without its folder: "/jobs/a.cnc" gives "a.cnc - " and the default caption.
QString Title(const std::string& path)
{
    const QString name = path.empty() ? QStringLiteral("Untitled") : QFileInfo(Q(path)).fileName();
    return name + QStringLiteral(" - ") + Q(kDefaultCaption);
}

// Commands without a style icon get their label drawn as an icon, in the same 36 by 20 size that
// BuildToolbars sets for the bar.
QIcon StandardIcon(CommandId command, std::string_view label)
{
    QStyle* style = QApplication::style();
    switch (command) {
    case CommandId::FileNew: return style->standardIcon(QStyle::SP_FileIcon);
    case CommandId::FileOpen: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case CommandId::FileSave: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case CommandId::About: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    default: return ToolbarTextIcon(Q(label), QSize(36, 20));
    }
}

} // namespace

// dispatch_ receives *this as its shell before any widget exists, so it must not call back into
// the window while it is being constructed.
MainFrame::MainFrame(FrameParts parts)
    : machine_(parts.Machine),
      doc_(parts.Doc),
      app_(parts.App),
      simulator_(parts.Simulator),
      stopPreview_(std::move(parts.StopPreview)),
      dispatch_(parts.Machine, parts.MachineWorkers, parts.Doc, parts.ProgramLauncher, parts.Editor, *this)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(Title({}));
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks);

    view_ = new CMardekView(machine_, ViewSources{doc_.Program, doc_.Tools, doc_.Values, doc_.FitViewRequest}, this);
    // Lets eventFilter see the view gain the focus.
    view_->installEventFilter(this);
    setCentralWidget(view_);
    connect(view_, &CMardekView::KeyDown, this, [this](ViewKey key) { dispatch_.KeyDown(key); });
    connect(view_, &CMardekView::KeyUp, this, [this](ViewKey key) { dispatch_.KeyUp(key); });

    // The callback uses close(), so a dialog that ends the program still passes through the
    // confirmation in closeEvent.
    dialogs_ = new DialogOpener(machine_, app_, doc_, this, [this] { close(); });
    // Menus come first: the toolbar and status bar steps look up their show/hide items, and the
    // docks step adds to a menu. CollectDrivenActions comes last because it needs both the bound
    // actions and the mode bar's.
    BuildMenus();
    BuildToolbars();
    BuildDocks();
    BuildStatusBar();
    CollectDrivenActions();

    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &MainFrame::Tick);
    // Tick uses the panel, the mode bar and the driven actions, so the timer starts once they all
    // exist.
    tick_.start(kTickMs);
}

MainFrame::~MainFrame() { tick_.stop(); }

// A command may be bound more than once, as a menu item and as a toolbar button; actions_ is a
// multimap so that both are kept and both get their states refreshed.
void MainFrame::Bind(QAction* action, CommandId command)
{
    action->setStatusTip(Q(PromptOf(command)));
    actions_.emplace(command, action);
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
}

// The view returns false for a command that is not its own, and only then does the dispatcher get
// it.
void MainFrame::Run(CommandId command)
{
    if (!view_->Execute(command))
        dispatch_.Execute(command);
}

// Returns null when neither the bound actions nor the mode bar has the command. The fallback
// dereferences modeBar_, so before BuildToolbars creates it only commands already bound may be
// looked up.
QAction* MainFrame::ActionOf(CommandId command) const
{
    const auto it = actions_.find(command);
    if (it != actions_.end())
        return it->second;
    const auto& mode = modeBar_->Actions();
    const auto m = mode.find(command);
    return m == mode.end() ? nullptr : m->second;
}

void MainFrame::BuildMenus()
{
    for (const MenuDefinition& definition : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(Q(definition.Title));
        // The file menu is found by the start of its title. RebuildRecentMenu dereferences
        // fileMenu_, so a changed title in the menu table must keep this prefix.
        if (definition.Title.starts_with("文件"))
            fileMenu_ = menu;
        for (const MenuEntry& entry : definition.Entries) {
            if (entry.Kind == MenuEntryKind::Separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(Q(entry.Text));
            action->setObjectName(QStringLiteral("Menu%1").arg(static_cast<int>(entry.Command)));
            // The placeholder marks where recent files are inserted and shows only while there are
            // none. It stays out of actions_, so the state refresh never enables it.
            if (entry.Kind == MenuEntryKind::RecentFiles) {
                recentPlaceholder_ = action;
                action->setEnabled(false);
                action->setStatusTip(Q(PromptOf(entry.Command)));
                continue;
            }
            // These two items work through their toggled signal, connected later to the bar they
            // show or hide. They skip Bind so that a click does not also send a command through
            // Run.
            if (entry.Command == CommandId::ViewToolbar || entry.Command == CommandId::ViewStatusBar) {
                action->setCheckable(true);
                action->setChecked(true);
                action->setStatusTip(Q(PromptOf(entry.Command)));
                actions_.emplace(entry.Command, action);
                continue;
            }
            action->setCheckable(entry.Checkable);
            Bind(action, entry.Command);
        }
        // Brings the states up to date just before the menu is seen, without waiting for the next
        // tick.
        connect(menu, &QMenu::aboutToShow, this, [this] { ApplyStates(TakeSnapshot(machine_.State)); });
    }
    // The framework's keys of the file commands; the function keys are the view's.
    ActionOf(CommandId::FileNew)->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    ActionOf(CommandId::FileOpen)->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    ActionOf(CommandId::FileSave)->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    ActionOf(CommandId::HelpTopics)->setShortcut(QKeySequence(Qt::Key_F1));
    for (QAction* action : {ActionOf(CommandId::FileNew), ActionOf(CommandId::FileOpen), ActionOf(CommandId::FileSave)})
        action->setShortcutVisibleInContextMenu(false);
}

void MainFrame::BuildToolbars()
{
    standardBar_ = addToolBar(Q("标准"));
    standardBar_->setObjectName(QStringLiteral("StandardToolbar"));
    standardBar_->setIconSize(QSize(36, 20));
    standardBar_->setMovable(true);
    for (const ToolbarButton& button : StandardToolbar()) {
        // An empty label in the table stands for a separator.
        if (button.Label.empty()) {
            standardBar_->addSeparator();
            continue;
        }
        QAction* action = standardBar_->addAction(StandardIcon(button.Command, button.Label), Q(button.Label));
        action->setCheckable(button.Checkable);
        action->setToolTip(Q(button.Label));
        Bind(action, button.Command);
        // A button that took the focus on a click would draw the arrow and function keys away from
        // the program view, which handles them only while focused.
        if (QWidget* widget = standardBar_->widgetForAction(action))
            widget->setFocusPolicy(Qt::NoFocus);
    }
    QAction* toolbarItem = ActionOf(CommandId::ViewToolbar);
    // The item and the bar follow each other in both directions. This does not loop, because
    // setChecked emits toggled only when the checked state really changes.
    connect(toolbarItem, &QAction::toggled, standardBar_, &QToolBar::setVisible);
    connect(standardBar_, &QToolBar::visibilityChanged, toolbarItem, &QAction::setChecked);

    modeBar_ = new ModeToolbarWidget(this);
    addToolBar(Qt::BottomToolBarArea, modeBar_);
    connect(modeBar_, &ModeToolbarWidget::CommandTriggered, this, &MainFrame::Run);
}

void MainFrame::BuildDocks()
{
    panel_ = new StatusPanel(this);
    panelDock_ = new QDockWidget(this);
    panelDock_->setObjectName(QStringLiteral("StatusPanelDock"));
    // An empty widget replaces the title bar. Together with NoDockWidgetFeatures this leaves the
    // operator no handle to move, float or close the panel.
    panelDock_->setTitleBarWidget(new QWidget(panelDock_));
    panelDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    panelDock_->setWidget(panel_);
    addDockWidget(Qt::RightDockWidgetArea, panelDock_);
    connect(panel_, &StatusPanel::CommandTriggered, this, &MainFrame::Run);
    // A picture that is absent or cannot be read gives a null pixmap, and the panel is then left
    // without a logo call.
    const QPixmap logo(PictureFile(QStringLiteral("logo.png")));
    if (!logo.isNull())
        panel_->SetLogo(logo);

    lines_ = new QListWidget(this);
    lines_->setObjectName(QStringLiteral("Control1073"));
    lines_->setFocusPolicy(Qt::NoFocus);
    // Lets Qt measure one row and use its size for the rest, which matters for programs with many
    // lines.
    lines_->setUniformItemSizes(true);
    auto* linesDock = new QDockWidget(this);
    linesDock->setObjectName(QStringLiteral("LineListDock"));
    linesDock->setTitleBarWidget(new QWidget(linesDock));
    linesDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    linesDock->setWidget(lines_);
    addDockWidget(Qt::BottomDockWidgetArea, linesDock);
    resizeDocks({linesDock}, {kLineListHeight}, Qt::Vertical);

    // Taken by position, so the second menu of the table must remain the one meant to hold the
    // simulator item.
    QMenu* viewMenu = menuBar()->actions().at(1)->menu();
    if (simulator_ != nullptr) {
        simDock_ = new QDockWidget(Q("模拟机床"), this);
        simDock_->setObjectName(QStringLiteral("SimulatorDock"));
        simDock_->setWidget(new SimPanel(*simulator_, machine_.Params, simDock_));
        addDockWidget(Qt::LeftDockWidgetArea, simDock_);
        simDock_->hide();
        viewMenu->addSeparator();
        // Qt's own toggle action stays in step with the dock's visibility. It is not entered in
        // actions_, so ApplyStates leaves it alone.
        QAction* toggle = simDock_->toggleViewAction();
        toggle->setText(Q("模拟机床"));
        toggle->setStatusTip(Q("显示或隐藏模拟机床的操作台"));
        viewMenu->addAction(toggle);
    }
}

void MainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    cycleTimeLabel_ = new QLabel(bar);
    bar->addWidget(cycleTimeLabel_);
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromLatin1(indicator), bar);
        label->setEnabled(false);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(label);
    }
    QAction* statusItem = ActionOf(CommandId::ViewStatusBar);
    connect(statusItem, &QAction::toggled, bar, &QStatusBar::setVisible);
}

// Reads File1 up to the capacity in order. A key that does not exist gives an empty string, which
// is passed on to RecentFiles like the others.
void MainFrame::LoadRecentFiles()
{
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(kRecentGroup);
    std::vector<std::string> paths;
    for (std::size_t i = 1; i <= RecentFiles::kCapacity; ++i)
        paths.push_back(U8(settings.value(QStringLiteral("File%1").arg(i)).toString()));
    recent_ = RecentFiles(paths);
    RebuildRecentMenu();
}

void MainFrame::SaveRecentFiles()
{
    QSettings settings(kOrganisation, kApplication);
    // Clears the group before writing, otherwise a list that shrank from four paths to three would
    // leave the old File4 behind. The call precedes beginGroup because keys are relative to the
    // current group.
    settings.remove(kRecentGroup);
    settings.beginGroup(kRecentGroup);
    int i = 1;
    for (const std::string& path : recent_.Paths())
        settings.setValue(QStringLiteral("File%1").arg(i++), Q(path));
}

void MainFrame::RebuildRecentMenu()
{
    // deleteLater puts off the deletion until control returns to the event loop, so an action
    // whose triggered signal is still being handled is not destroyed under its handler.
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    recentPlaceholder_->setVisible(recent_.Paths().empty());
    int number = 1;
    for (const std::string& path : recent_.Paths()) {
        // The number is written in base 16 to keep the access key to one character: the third path
        // gets "&3" and a tenth would get "&a".
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(number++, 0, 16).arg(Q(path)), fileMenu_);
        action->setStatusTip(Q(PromptOf(CommandId::RecentFile)));
        // Each path goes in directly before the placeholder, so the paths keep their order and
        // their place in the menu.
        fileMenu_->insertAction(recentPlaceholder_, action);
        recentActions_.push_back(action);
        // The lambda holds its own copy of the path, because DocumentChanged can alter recent_
        // while this action is still alive.
        connect(action, &QAction::triggered, this, [this, path] { dispatch_.OpenDocument(path); });
    }
}

// An empty path means an untitled document, which changes the title only. Any other path is added
// to the recent files and saved at once, not at exit.
void MainFrame::DocumentChanged(const std::string& path)
{
    setWindowTitle(Title(path));
    if (path.empty())
        return;
    recent_.Add(path);
    SaveRecentFiles();
    RebuildRecentMenu();
}

void MainFrame::ResetTickStatistics()
{
    longestGapMs_ = 0;
    ticks_ = 0;
    // A default time point marks that there is no previous tick, so the time before the reset is
    // not counted as a gap.
    lastTick_ = {};
    slowTicks_.clear();
    resetAt_ = std::chrono::steady_clock::now();
}

// The values are running totals, so a caller needs two readings and their difference.
// RUSAGE_THREAD and the thread clock cover only the calling thread.
MainFrame::ThreadUsage MainFrame::CurrentUsage()
{
    const auto ms = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        // Two seconds and 500,000 nanoseconds give 2000.5 ms.
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    rusage own{};
    getrusage(RUSAGE_THREAD, &own);
    return {ms(CLOCK_THREAD_CPUTIME_ID), ms(CLOCK_PROCESS_CPUTIME_ID), own.ru_nvcsw, own.ru_nivcsw, sched_getcpu()};
}

void MainFrame::Tick()
{
    const auto now = std::chrono::steady_clock::now();
    const ThreadUsage usage = CurrentUsage();
    if (lastTick_ != std::chrono::steady_clock::time_point{}) {
        const double gap = std::chrono::duration<double, std::milli>(now - lastTick_).count();
        longestGapMs_ = std::max(longestGapMs_, gap);
        // A timer that fell a whole period behind starts its period afresh, out of step.
        if (gap > 2 * kTickMs)
            tickInStepWithView_ = false;
        // lastUsage_ still holds the previous tick's reading here, so the differences cover
        // exactly this gap. It must not be overwritten before this entry is made.
        if (gap > kSlowTickMs && slowTicks_.size() < 100)
            slowTicks_.push_back({std::chrono::duration<double>(now - resetAt_).count(), gap,
                                  usage.cpuMs - lastUsage_.cpuMs, usage.processCpuMs - lastUsage_.processCpuMs,
                                  usage.waits - lastUsage_.waits, usage.preemptions - lastUsage_.preemptions,
                                  lastUsage_.cpu});
    }
    lastUsage_ = usage;
    lastTick_ = now;
    ++ticks_;
    // RestartTimer refuses until the view has ticked since its last restart, so this is tried
    // again on every tick. Once it agrees, both timers start back to back and their periods line
    // up again.
    if (!tickInStepWithView_ && view_->RestartTimer()) {
        tick_.start(kTickMs);
        tickInStepWithView_ = true;
    }

    const StatusSnapshot snap = TakeSnapshot(machine_.State);
    PanelFrame frame;
    frame.ShowDrawing = view_->Navigation().ShowDrawing;
    frame.ShowToolShapes = view_->Navigation().ShowToolShapes;
    frame.ProgramLoaded = doc_.ProgramLoaded;
    frame.ClientWidth = width();
    frame.ClientHeight = height();
    frame.PanelHeight = panel_->height();
    // The model writes its results back through this window's StatusPanelView methods, such as
    // SetText and RebuildLineList.
    model_.Tick(snap, machine_.Params, frame, *this);
    ShowCycleTime(snap, doc_.ProgramLoaded);
    // Cleared after the panel model and the cycle time have both been told of the load, so each
    // handles it once.
    doc_.ProgramLoaded = false;
    dialogs_->RetryWaitingEdit();
    RefreshCommandStates();
}

// The estimate of the loaded program before a run, the time remaining during one. The machine's
// timings are those the simulated machine is built with from the same parameters.
void MainFrame::ShowCycleTime(const StatusSnapshot& snap, bool programLoaded)
{
    EstimateStart start;
    start.tableX = snap.MachinePosX;
    start.tableY = snap.MachinePosY;
    start.workOriginX = snap.WorkOriginX;
    start.workOriginY = snap.WorkOriginY;
    start.homedX = machine_.State.HomedX.load();
    start.homedY = machine_.State.HomedY.load();
    const MachineTimings timings = TimingsOf(MachineFor(machine_.Params, machine_.Advanced));
    // The estimate assumes that the head starts from its top position, while the table starts from
    // where the snapshot says it is.
    start.headHeight = timings.headTop;
    cycleTime_.Update(doc_.Program, programLoaded, machine_.Params, machine_.Advanced, timings, start);
    const std::string text = cycleTime_.Text(snap);
    // Skips the label while its text stays the same, which spares a repaint on most of the 200
    // ticks a second.
    if (text == cycleTimeShown_)
        return;
    cycleTimeShown_ = text;
    cycleTimeLabel_->setText(QString::fromStdString(text));
}

void MainFrame::RefreshCommandStates()
{
    // A box shown by the refresh runs its own event loop, in which the timer goes on.
    if (refreshing_ || QApplication::activeModalWidget() != nullptr)
        return;
    // Held until the end of the function, so ticks that arrive while a box is open return early
    // instead of starting a second refresh.
    refreshing_ = true;
    // The show-all button's state refresh is where a load's fit request is answered.
    view_->FitIfRequested();
    // The qualified name picks the free function; the bare name would be this method. Each part of
    // the outcome is acted on only if it is set.
    const RefreshOutcome outcome = vantor::RefreshCommandStates(machine_, modeBar_->Form(), modeBar_->Held());
    if (outcome.Toolbar)
        ShowModeToolbar(*outcome.Toolbar);
    if (outcome.MoveButtonsEnabled)
        modeBar_->SetMoveButtonsEnabled(*outcome.MoveButtonsEnabled);
    // Comes after a possible change of toolbar, since ShowModeToolbar rebuilds the list of driven
    // actions.
    ApplyStates(TakeSnapshot(machine_.State));
    if (outcome.OpenFileDialog)
        ShowOpenDialog();
    refreshing_ = false;
}

void MainFrame::CollectDrivenActions()
{
    driven_.clear();
    // The two show/hide items are left out because their checked state follows the bars, not the
    // machine.
    for (const auto& [command, action] : actions_)
        if (command != CommandId::ViewToolbar && command != CommandId::ViewStatusBar)
            driven_.push_back({command, action});
    for (const auto& [command, action] : modeBar_->Actions())
        driven_.push_back({command, action});
    // Whatever changes an action (the operator toggling a checked item, the hold-to-run logic,
    // the refresh itself) makes the next refresh look at every action again.
    for (const DrivenAction& driven : driven_)
        connect(driven.Action, &QAction::changed, this, &MainFrame::DrivenActionChanged, Qt::UniqueConnection);
    // applied_ is matched to driven_ by index, so a rebuilt list makes the old states meaningless
    // and forces a full pass.
    statesApplied_ = false;
}

void MainFrame::ApplyStates(const StatusSnapshot& snap)
{
    std::vector<CommandState> states;
    states.reserve(driven_.size());
    // The view answers for its own navigation commands; the rest are worked out from the snapshot,
    // the parameters and the parameter lock.
    for (const DrivenAction& driven : driven_)
        states.push_back(view_->StateOf(driven.Command)
                                .value_or(CommandStateOf(driven.Command, snap, machine_.Params, app_.ParameterLock)));
    // Cheap way out for an idle tick: the wanted states equal the last ones and no action has
    // changed since.
    if (statesApplied_ && states == applied_)
        return;
    for (std::size_t i = 0; i < driven_.size(); ++i) {
        QAction* action = driven_[i].Action;
        const CommandState& state = states[i];
        // An unset Enabled or Checked leaves that side of the action as it is. A setter is called
        // only on a difference, so an unchanged action emits nothing.
        if (state.Enabled && action->isEnabled() != *state.Enabled)
            action->setEnabled(*state.Enabled);
        if (state.Checked && action->isCheckable() && action->isChecked() != *state.Checked)
            action->setChecked(*state.Checked);
    }
    applied_ = std::move(states);
    // Set after the loop, because the setters above make actions emit changed, and
    // DrivenActionChanged then clears this flag.
    statesApplied_ = true;
}

// The mode bar's actions must be collected again after a load, before states are applied, or
// driven_ would still describe the previous form.
void MainFrame::ShowModeToolbar(ModeToolbar form)
{
    modeBar_->Load(form);
    CollectDrivenActions();
    ApplyStates(TakeSnapshot(machine_.State));
}

std::optional<std::string> MainFrame::AskValue(const std::string& caption, const std::string& initial)
{
    // The qualification selects the free function; without it the method would call itself.
    return vantor::AskValue(this, caption, initial);
}

void MainFrame::ShowOpenDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, Q("打开"), QString(), QStringLiteral("Vantor Files (*.cnc)"));
    if (!path.isEmpty())
        dispatch_.OpenDocument(U8(path));
    // Done after a cancel too, so the keys work in the view again.
    FocusView();
}

void MainFrame::ShowSaveAsDialog()
{
    const QString path = QFileDialog::getSaveFileName(this, Q("另存为"), QString(), QStringLiteral("Vantor Files (*.cnc)"));
    if (path.isEmpty())
        return;
    QString file = path;
    // "plate" becomes "plate.cnc", while "plate.CNC" is kept because the comparison ignores case.
    if (!file.endsWith(QStringLiteral(".cnc"), Qt::CaseInsensitive))
        file += QStringLiteral(".cnc");
    // The title and the recent files change only after a successful save, so they never name a
    // file that was not written.
    if (doc_.SaveAs(U8(file)))
        DocumentChanged(U8(file));
}

void MainFrame::ShowDialog(CommandId command)
{
    dialogs_->Open(command);
    // The zero-point dialog may have changed the plate or whether it is drawn.
    if (view_->ShowPlate != dialogs_->Plate().Show) {
        view_->ShowPlate = dialogs_->Plate().Show;
        machine_.State.RedrawRequest.store(true);
    }
}

void MainFrame::StopPreview()
{
    // Calling an empty std::function throws, so a window built without a preview callback must
    // skip the call.
    if (stopPreview_)
        stopPreview_();
}

// Only sets the request; the view's own timer does the drawing at its next tick.
void MainFrame::RedrawView() { machine_.State.RedrawRequest = true; }

void MainFrame::FocusView() { view_->setFocus(); }

// The program view gaining the focus is when a program changed by the editor is picked up.
bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::FocusIn)
        dispatch_.ViewFocused();
    // The event is passed on rather than consumed, so the view still handles its focus as usual.
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::SetText(PanelControl control, const std::string& text) { panel_->SetText(control, Q(text)); }

void MainFrame::SetDrillingLamp(bool on) { panel_->SetDrillingLamp(on); }

void MainFrame::SetClampCaption(const std::string& caption) { panel_->SetClampCaption(Q(caption)); }

void MainFrame::LayOut() { panel_->LayOut(); }

int MainFrame::RebuildLineList()
{
    lines_->clear();
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(doc_.FileLines.size()));
    // Rows are converted for display first and then added in one call, which is cheaper than
    // growing the visible list row by row.
    for (const LineView line : doc_.FileLines)
        rows.append(Q(TextForDisplay(codec_, line.Text)));
    lines_->addItems(rows);
    if (lines_->count() > 0)
        lines_->setCurrentRow(0);
    return lines_->count();
}

void MainFrame::SelectLine(int row) { lines_->setCurrentRow(row); }

void MainFrame::ResetCurrentLine() { machine_.State.CurrentLine = 0; }

void MainFrame::closeEvent(QCloseEvent* event)
{
    // A refusal leaves the window open with its timer still running.
    if (!app_.CloseRequest(stopPreview_)) {
        event->ignore();
        return;
    }
    // No tick may run once Closed has been emitted, since the program begins to shut down from
    // there.
    tick_.stop();
    event->accept();
    emit Closed();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts a drag with any URLs; whether one is a local file is checked at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    // Opens the first local file and ignores the rest, so dropping three files opens one document.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            dispatch_.OpenDocument(U8(url.toLocalFile()));
            event->acceptProposedAction();
            return;
        }
    }
}

} // namespace vantor
