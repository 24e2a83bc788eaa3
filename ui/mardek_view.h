// The program view (CMardekView): the loaded program drawn as a plan by the view's own timer into
// off-screen pictures, navigation by commands, mouse and wheel, and the machine keys it passes on.
#pragma once

#include "app/command_dispatch.h"
#include "app/command_states.h"
#include "app/view_drawing.h"
#include "app/view_navigation.h"
#include "language/tool_table.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vantor {

class CompiledProgram;
struct MachineContext;
struct ProgramValues;

// What the view draws, owned by the document; every reference outlives the view.
struct ViewSources {
    CompiledProgram& Program;
    const ToolTable& Tools;
    const ProgramValues& Values;
    bool& FitViewRequest;  // set by a successful load; cleared by the automatic fit
};

class CMardekView : public QWidget {
    Q_OBJECT
public:
    CMardekView(MachineContext& machine, ViewSources sources, QWidget* parent = nullptr);

    // One tick of the drawing timer: the full drawing on a redraw request, at most one completed
    // step, and the marker presented when anything changed.
    void Tick();

    // The view's navigation commands and show all; false for any other command.
    bool Execute(CommandId command);
    std::optional<CommandState> StateOf(CommandId command) const;
    // The automatic fit: runs show all once after the document asked for it.
    void FitIfRequested();

    ViewNavigation& Navigation() { return nav_; }
    // The plate is drawn (when its sizes are set) and fitted by show all; the zero-point setup
    // switches it.
    bool ShowPlate = true;

    const QImage& Background() const { return background_; }
    const QImage& Foreground() const { return foreground_; }
    int TimerPeriodMs() const { return timer_.interval(); }
    // Starts the timer's period afresh from now. The frame restarts its own tick at the same
    // moment, so that the two timers fall due together and share the window thread's wake-ups
    // instead of each waking it. Only once the timer has ticked since it was last restarted (false
    // otherwise, and nothing is done): restarts never keep the view from drawing.
    bool RestartTimer();

    // trunc(1000 ÷ rate) ms; a rate of 0 or below paces at 100 Hz.
    static int PeriodForRate(int drawRefreshHz);

signals:
    void KeyDown(vantor::ViewKey key);
    void KeyUp(vantor::ViewKey key);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    DrawingScene Scene(int width, int height);
    void ShowAllNow();
    void Apply(const MouseOutcome& outcome);
    bool Running() const;
    void AddAccelerators();

    MachineContext& machine_;
    ViewSources sources_;
    ViewNavigation nav_;
    ViewMouse mouse_{nav_};
    ProgramDrawing drawing_;
    QImage background_;
    QImage foreground_;
    std::optional<PixelPoint> presentedMarker_;
    bool paintPending_ = false;
    bool ticking_ = false;
    QTimer timer_;
    bool tickedSinceRestart_ = false;
};

// The machine key of a Qt key, when the view passes it on.
std::optional<ViewKey> ViewKeyOf(int qtKey);

// The marker on a copy of the background: a disc inverted, with a gray ring two pixels wide.
void DrawMarker(QImage& image, PixelPoint centre);

} // namespace vantor
