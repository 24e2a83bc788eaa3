// The program view: timer-paced drawing into off-screen pictures, navigation and keys.
#include "ui/mardek_view.h"

#include "language/compiled_program.h"
#include "language/program_values.h"
#include "machine/machine_context.h"
#include "machine/program_position.h"
#include "ui/image_canvas.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

namespace vantor {

namespace {

// Draws the program into an off-screen background, adds completed steps to it one per tick, and
// copies it to a foreground that carries the position marker. paintEvent only shows that
// foreground. Commands, mouse actions and resizes change the view and set RedrawRequest in the
// machine state, and the next tick does the full drawing. Arrow and function keys leave as KeyDown
// and KeyUp signals for the window to act on.
constexpr std::int32_t kModeRun = 3;
constexpr int kDefaultRateHz = 100;
constexpr int kMarkerRadius = 12;

// The zoom tool's cursor: a magnifying glass, its hot spot in the lens.
QCursor ZoomCursor()
{
    QPixmap glass(32, 32);
    glass.fill(Qt::transparent);
    QPainter p(&glass);
    p.setRenderHint(QPainter::Antialiasing);
    // A wide white stroke lies under the narrower black one, so the glass stays visible on dark
    // and light drawings alike.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QRect(3, 3, 16, 16));
    p.drawLine(17, 17, 28, 28);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRect(3, 3, 16, 16));
    p.drawLine(17, 17, 28, 28);
    // The lens starts at 3 and is 16 wide, so its centre is 3 + 8 = 11 both ways.
    return QCursor(glass, 11, 11);
}

QCursor CursorOf(ViewCursor cursor) { return cursor == ViewCursor::Move ? QCursor(Qt::SizeAllCursor) : ZoomCursor(); }

} // namespace

// Keys that are not listed give no value and keep their normal Qt handling. F1 is among them,
// being the window's help shortcut.
std::optional<ViewKey> ViewKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return ViewKey::Left;
    case Qt::Key_Right: return ViewKey::Right;
    case Qt::Key_Up: return ViewKey::Up;
    case Qt::Key_Down: return ViewKey::Down;
    case Qt::Key_F2: return ViewKey::F2;
    case Qt::Key_F3: return ViewKey::F3;
    case Qt::Key_F4: return ViewKey::F4;
    case Qt::Key_F5: return ViewKey::F5;
    case Qt::Key_F6: return ViewKey::F6;
    case Qt::Key_F7: return ViewKey::F7;
    case Qt::Key_F8: return ViewKey::F8;
    case Qt::Key_F9: return ViewKey::F9;
    default: return std::nullopt;
    }
}

void DrawMarker(QImage& image, PixelPoint centre)
{
    QPainter painter(&image);
    const QPoint c(centre.X, centre.Y);
    // The disc with its rim, inverted; then the rim again as a gray ring over it.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Radius 13 reaches the outer edge of the ring, whose 2-pixel pen is centred on radius 12.
    // Inverting what lies below keeps the disc visible on any colour that differs from its
    // inverse.
    painter.drawEllipse(c, kMarkerRadius + 1, kMarkerRadius + 1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor(kMarkerRing.R, kMarkerRing.G, kMarkerRing.B), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, kMarkerRadius, kMarkerRadius);
}

int CMardekView::PeriodForRate(int drawRefreshHz)
{
    // 100 Hz gives 10 ms, 60 Hz gives 16 ms because the division drops the remainder, and zero or
    // a negative rate falls back to the default.
    return 1000 / (drawRefreshHz > 0 ? drawRefreshHz : kDefaultRateHz);
}

CMardekView::CMardekView(MachineContext& machine, ViewSources sources, QWidget* parent)
    : QWidget(parent), machine_(machine), sources_(sources)
{
    setObjectName(QStringLiteral("ProgramView"));
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to erase the widget first, which avoids flicker but obliges paintEvent to cover
    // every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(200, 200);
    // Shift with a move drags too, without a button held.
    setMouseTracking(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CMardekView::Tick);
    AddAccelerators();
}

void CMardekView::AddAccelerators()
{
    const std::pair<QKeySequence, CommandId> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), CommandId::ZoomUp},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), CommandId::ZoomDown},
        {QKeySequence(Qt::CTRL | Qt::Key_Left), CommandId::MoveLeft},
        {QKeySequence(Qt::CTRL | Qt::Key_Right), CommandId::MoveRight},
        {QKeySequence(Qt::CTRL | Qt::Key_Up), CommandId::MoveUp},
        {QKeySequence(Qt::CTRL | Qt::Key_Down), CommandId::MoveDown},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), CommandId::ShowAll},
    };
    for (const auto& [sequence, command] : keys) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        // The shortcuts work wherever the focus is in the window, unlike keyPressEvent, which
        // needs it on the view.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setObjectName(QStringLiteral("Accelerator%1").arg(static_cast<int>(command)));
        connect(action, &QAction::triggered, this, [this, command = command] { Execute(command); });
        addAction(action);
    }
}

void CMardekView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The view's initial update starts the timer, which then runs for the view's life.
    if (!timer_.isActive())
        timer_.start(PeriodForRate(machine_.Advanced.DrawRefreshHz));
}

bool CMardekView::RestartTimer()
{
    // The window may ask at each of its 5 ms ticks. Without the second test, a view with a 10 ms
    // period could be restarted over and over before it ever fired.
    if (!timer_.isActive() || !tickedSinceRestart_)
        return false;
    tickedSinceRestart_ = false;
    timer_.start(timer_.interval());
    return true;
}

bool CMardekView::Running() const { return machine_.State.Mode.load() == kModeRun; }

DrawingScene CMardekView::Scene(int width, int height)
{
    const ProgramValues& values = sources_.Values;
    return {nav_,
            width,
            height,
            machine_.Params,
            machine_.Advanced,
            sources_.Program.Steps(),
            sources_.Tools,
            PlateView{values.PlateSizeX, values.PlateSizeY, ShowPlate, values.RepositionX}};
}

void CMardekView::Tick()
{
    if (ticking_)
        return;
    ticking_ = true;
    tickedSinceRestart_ = true;
    MachineState& s = machine_.State;
    const int w = width();
    const int h = height();
    const bool redraw = s.RedrawRequest.load();
    if (redraw) {
        // The picture takes the widget's current size, so this is where a resize takes effect.
        background_ = QImage(w, h, QImage::Format_RGB32);
        ImageCanvas canvas(background_);
        drawing_.FullDrawing(Scene(w, h), canvas);
    }
    // One completed step a tick; it shows at the next presentation.
    if (const std::optional<std::size_t> step = s.Drilled.TakeOldest(); step && !background_.isNull()) {
        // Uses the size of the background, not of the widget, so that the step lands in the scale
        // of the picture it is added to.
        ImageCanvas canvas(background_);
        drawing_.CompletedStep(Scene(background_.width(), background_.height()), *step, canvas);
    }
    const ProgramPosition pos = ProgramPositionOf(s);
    const PixelPoint marker = MarkerPosition(nav_, DrawingUnits(machine_.Params), pos.X, pos.Y, w, h);
    // With no redraw, no pending paint and an unmoved marker, the tick skips the copy and the
    // repaint.
    if (paintPending_ || redraw || marker != presentedMarker_) {
        // The marker is drawn on a copy, so the background stays free of it and a moved marker
        // needs no full drawing.
        foreground_ = background_.copy();
        DrawMarker(foreground_, marker);
        update();
        paintPending_ = false;
        if (redraw)
            s.RedrawRequest.store(false);
        presentedMarker_ = marker;
    }
    ticking_ = false;
}

void CMardekView::paintEvent(QPaintEvent*)
{
    // Only presents the picture the timer composed; drawing is never paced by paint events.
    QPainter painter(this);
    // Before the first picture exists the view is black, and the flag makes the next tick present
    // one even if the marker has not moved.
    if (foreground_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        paintPending_ = true;
        return;
    }
    painter.drawImage(0, 0, foreground_);
    // After the widget grows, the picture is too small until the next tick. With a 600-pixel
    // picture in an 800-pixel widget, the 200 pixels from x = 600 are filled.
    if (foreground_.width() < width())
        painter.fillRect(foreground_.width(), 0, width() - foreground_.width(), height(), Qt::black);
    if (foreground_.height() < height())
        painter.fillRect(0, foreground_.height(), width(), height() - foreground_.height(), Qt::black);
}

void CMardekView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only asks for the drawing, so several resizes between two ticks cost one.
    machine_.State.RedrawRequest.store(true);
}

void CMardekView::ShowAllNow()
{
    const ProgramPosition pos = ProgramPositionOf(machine_.State);
    const ProgramValues& values = sources_.Values;
    const ShowAllInput input{pos.X,         pos.Y, ShowPlate, values.PlateSizeX, values.PlateSizeY,
                             values.MaxToolExtent, width(), height()};
    if (ShowAll(nav_, DrawingUnits(machine_.Params), sources_.Program.Steps(), input))
        machine_.State.RedrawRequest.store(true);
}

bool CMardekView::Execute(CommandId command)
{
    if (command == CommandId::ShowAll) {
        ShowAllNow();
        return true;
    }
    const std::optional<bool> redraw = NavigationCommand(nav_, command);
    // No value means the command is not for navigation, and false lets MainFrame::Run pass it on.
    // A value of false means it was handled but the picture stays valid.
    if (!redraw)
        return false;
    if (*redraw)
        machine_.State.RedrawRequest.store(true);
    return true;
}

std::optional<CommandState> CMardekView::StateOf(CommandId command) const
{
    // No value sends MainFrame::ApplyStates to the general command states.
    return NavigationCommandState(nav_, command);
}

void CMardekView::FitIfRequested()
{
    if (!sources_.FitViewRequest)
        return;
    // Cleared so that one request causes one fit; otherwise each refresh would undo the operator's
    // own zoom.
    sources_.FitViewRequest = false;
    ShowAllNow();
}

void CMardekView::Apply(const MouseOutcome& outcome)
{
    if (outcome.Cursor)
        setCursor(CursorOf(*outcome.Cursor));
    if (outcome.Redraw)
        machine_.State.RedrawRequest.store(true);
}

void CMardekView::mousePressEvent(QMouseEvent* event)
{
    const PixelPosition at{event->position().toPoint().x(), event->position().toPoint().y()};
    if (event->button() == Qt::LeftButton)
        Apply(mouse_.LeftDown(at, Running()));
    else if (event->button() == Qt::MiddleButton)
        Apply(mouse_.MiddleDown(at));
    QWidget::mousePressEvent(event);
}

void CMardekView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Apply(mouse_.LeftUp());
        // The tool's cursor shows only while a drag is under way.
        unsetCursor();
    } else if (event->button() == Qt::MiddleButton) {
        Apply(mouse_.MiddleUp());
        unsetCursor();
    }
    QWidget::mouseReleaseEvent(event);
}

void CMardekView::mouseMoveEvent(QMouseEvent* event)
{
    const PixelPosition at{event->position().toPoint().x(), event->position().toPoint().y()};
    // Held left or middle button, or Shift alone, counts as dragging.
    const bool dragKeys = (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) != 0 ||
                          (event->modifiers() & Qt::ShiftModifier) != 0;
    Apply(mouse_.Move(at, dragKeys, Running()));
    QWidget::mouseMoveEvent(event);
}

void CMardekView::wheelEvent(QWheelEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Qt gives the wheel angle in eighths of a degree, so a usual notch of 15 degrees arrives as
    // 120 or -120.
    Apply(mouse_.Wheel(event->angleDelta().y(), inside, Running()));
    event->accept();
}

void CMardekView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<ViewKey> key = ViewKeyOf(event->key());
    // Arrow keys can carry the keypad modifier on some platforms, so it is ignored. With Ctrl,
    // Shift or Alt the key is left to Qt.
    if (!key || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Repeats are swallowed, so holding a key gives one KeyDown rather than a stream.
    if (!event->isAutoRepeat())
        emit KeyDown(*key);
    event->accept();
}

void CMardekView::keyReleaseEvent(QKeyEvent* event)
{
    const std::optional<ViewKey> key = ViewKeyOf(event->key());
    if (!key || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Auto-repeat can also produce release events; passing them on would look as if the operator
    // had let go.
    if (!event->isAutoRepeat())
        emit KeyUp(*key);
    event->accept();
}

} // namespace vantor
