// The stand-in program view.
#include "ui/program_dots_view.h"

#include "language/program_document.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace vantor {

namespace {

// Draws the program into image_ and keeps it current from a periodic Tick. Redraw fits all steps
// into the widget and sets mapping_, which ToPixels uses for the dots and the cross alike. Tick
// then paints finished steps over the picture one by one and moves marker_, and paintEvent copies
// the picture and lays the cross on top. A resize drops the picture, and the next paint builds it
// again.
constexpr int kMargin = 30;
constexpr double kDotRadius = 3.0;
const QColor kBackground(250, 250, 246);
const QColor kPending(40, 70, 170);
const QColor kDrilled(220, 30, 30);

// The area the position cross covers, with room for its pen.
QRect MarkerRect(const QPoint& at) { return QRect(at - QPoint(12, 12), QSize(25, 25)); }

} // namespace

// An empty result makes both key handlers pass the event on to QWidget.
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

ProgramDotsView::ProgramDotsView(MachineContext& machine, CMardekDoc& doc, QWidget* parent)
    : QWidget(parent), machine_(machine), doc_(doc)
{
    setObjectName(QStringLiteral("ProgramView"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintEvent must cover its whole area; the picture,
    // as large as the widget, does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
}

// Y is subtracted because pixels count downwards. In a 260 by 260 widget with steps from 0 to 100
// in X and 0 to 50 in Y, the scale is 2 and the offsets are 30 and 180, so (100, 50) lands on
// (230, 80).
QPointF ProgramDotsView::ToPixels(double x, double y) const
{
    return {mapping_.offsetX + (x - mapping_.minX) * mapping_.scale,
            mapping_.offsetY - (y - mapping_.minY) * mapping_.scale};
}

void ProgramDotsView::Redraw()
{
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(kBackground);
    const auto steps = doc_.Program.Steps();
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const CPunchPoint& step : steps) {
        minX = std::min<double>(minX, step.X);
        maxX = std::max<double>(maxX, step.X);
        minY = std::min<double>(minY, step.Y);
        maxY = std::max<double>(maxY, step.Y);
    }
    // With no steps the limits would still hold their extreme start values; a unit square keeps
    // the mapping finite for the cross.
    if (steps.empty()) {
        minX = minY = 0;
        maxX = maxY = 1;
    }
    // A single step, or steps in one line, have a span of 0; at least 1 avoids dividing by it.
    const double spanX = std::max(1.0, maxX - minX);
    const double spanY = std::max(1.0, maxY - minY);
    const double scale = std::min((width() - 2.0 * kMargin) / spanX, (height() - 2.0 * kMargin) / spanY);
    // Stays positive even if the margins use up the whole widget, as a negative scale would mirror
    // the plan.
    mapping_.scale = std::max(scale, 1e-9);
    mapping_.minX = minX;
    mapping_.minY = minY;
    mapping_.offsetX = (width() - spanX * mapping_.scale) / 2.0;
    mapping_.offsetY = height() - (height() - spanY * mapping_.scale) / 2.0;

    if (steps.empty())
        return;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 190), 1, Qt::DashLine));
    painter.drawRect(QRectF(ToPixels(minX, maxY), ToPixels(maxX, minY)).adjusted(-8, -8, 8, 8));
    for (std::size_t i = 0; i < steps.size(); ++i)
        DrawStep(painter, i);
}

void ProgramDotsView::DrawStep(QPainter& painter, std::size_t index)
{
    CPunchPoint& step = doc_.Program[index];
    // Other steps get no dot, though Redraw still counts them in the extent.
    if (step.Drill != 1)
        return;
    const bool drilled = DoneMarkOf(step) == kStepDone;
    painter.setPen(Qt::NoPen);
    painter.setBrush(drilled ? kDrilled : kPending);
    painter.drawEllipse(ToPixels(step.X, step.Y), kDotRadius, kDotRadius);
}

void ProgramDotsView::Tick()
{
    MachineState& s = machine_.State;
    if (s.RedrawRequest.exchange(false)) {
        // Emptied before the drawing, not after: an index that arrives during Redraw stays queued
        // and is painted by the loop below.
        while (s.Drilled.TakeOldest()) {
        }
        Redraw();
        update();
    }
    // Leaves the queue untouched while there is no picture, before the first drawing or between a
    // resize and the next paint.
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    while (const std::optional<std::size_t> index = s.Drilled.TakeOldest()) {
        // An index past the end of the present program has no step to draw.
        if (*index >= doc_.Program.Size())
            continue;
        DrawStep(painter, *index);
        const QPointF at = ToPixels(doc_.Program[*index].X, doc_.Program[*index].Y);
        update(QRectF(at, QSizeF()).adjusted(-5, -5, 5, 5).toAlignedRect());
    }
    // From machine to program coordinates: position 50000 with origin 20000 and shift 0 gives
    // 30000.
    const double x = static_cast<double>(s.MachinePosX.load()) - s.WorkOriginX.load() + s.RepositionShiftX.load();
    const double y = static_cast<double>(s.MachinePosY.load()) - s.WorkOriginY.load() + s.RepositionShiftY.load();
    const QPoint marker = ToPixels(x, y).toPoint();
    // An empty marker_ differs from any point, so the first cross is drawn too. Both the old and
    // the new place need repainting, since the cross is not part of image_.
    if (marker != marker_) {
        if (marker_)
            update(MarkerRect(*marker_));
        marker_ = marker;
        update(MarkerRect(marker));
    }
}

void ProgramDotsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (image_.isNull() || image_.size() != size())
        Redraw();
    painter.drawImage(event->rect(), image_, event->rect());
    if (marker_) {
        painter.setPen(QPen(QColor(0, 140, 0), 2));
        painter.drawLine(*marker_ + QPoint(-8, 0), *marker_ + QPoint(8, 0));
        painter.drawLine(*marker_ + QPoint(0, -8), *marker_ + QPoint(0, 8));
    }
}

void ProgramDotsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    image_ = QImage();
}

void ProgramDotsView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<ViewKey> key = ViewKeyOf(event->key());
    // The keypad flag is ignored because arrow keys may carry it; with any other modifier the key
    // is not a machine key.
    if (!key || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key gives one KeyDown and, on release, one KeyUp; its repeats are accepted but not
    // signalled.
    if (!event->isAutoRepeat())
        emit KeyDown(*key);
    event->accept();
}

void ProgramDotsView::keyReleaseEvent(QKeyEvent* event)
{
    const std::optional<ViewKey> key = ViewKeyOf(event->key());
    if (!key || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit KeyUp(*key);
    event->accept();
}

} // namespace vantor
