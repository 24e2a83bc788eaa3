// The program view's operations drawn into a QImage.
#include "ui/image_canvas.h"

#include <QFont>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace vantor {

namespace {

constexpr double kDashOn = 18;  // the platform's dash, in pixels
constexpr double kDashOff = 6;
constexpr int kLabelHalfWidth = 200;
constexpr int kLabelHeight = 30;

QColor ToQColor(Rgb c) { return QColor(c.R, c.G, c.B); }
QRgb ToQRgb(Rgb c) { return qRgb(c.R, c.G, c.B); }

bool Inside(PixelPoint p, int width, int height) { return p.X >= 0 && p.Y >= 0 && p.X < width && p.Y < height; }

} // namespace

ImageCanvas::ImageCanvas(QImage& image)
    : image_(image),
      bits_(image.bits()),
      stride_(image.bytesPerLine()),
      width_(image.width()),
      height_(image.height())
{
}

QPainter& ImageCanvas::Painter()
{
    if (!painter_)
        painter_.emplace(&image_);
    return *painter_;
}

void ImageCanvas::SetPen(Rgb colour, int widthPx)
{
    if (pen_ && pen_->first == colour && pen_->second == widthPx)
        return;
    pen_ = std::pair{colour, widthPx};
    Painter().setPen(QPen(ToQColor(colour), widthPx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void ImageCanvas::SetBrush(StockFill fill)
{
    if (brush_ == fill)
        return;
    brush_ = fill;
    Painter().setBrush(ToQColor(ColourOf(fill)));
}

void ImageCanvas::Block(int left, int top, int right, int bottom, QRgb colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits_ + y * stride_);
        std::fill(row + left, row + std::max(left, right), colour);
    }
}

// Bresenham's line without its last pixel, as the platform draws lines; the caller has checked
// that both ends are inside.
void ImageCanvas::PixelLine(PixelPoint from, PixelPoint to, QRgb colour)
{
    int x = from.X;
    int y = from.Y;
    const int dx = std::abs(to.X - x);
    const int dy = -std::abs(to.Y - y);
    const int sx = x < to.X ? 1 : -1;
    const int sy = y < to.Y ? 1 : -1;
    int error = dx + dy;
    while (x != to.X || y != to.Y) {
        reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = colour;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void ImageCanvas::Clear(Rgb colour) { Block(0, 0, width_, height_, ToQRgb(colour)); }

void ImageCanvas::FillRect(PixelBox box, Rgb colour) { Block(box.Left, box.Top, box.Right, box.Bottom, ToQRgb(colour)); }

void ImageCanvas::DashedFrame(const std::array<PixelPoint, 4>& corners, Rgb colour, int widthPx)
{
    QPen pen(ToQColor(colour), widthPx);
    pen.setDashPattern({kDashOn / widthPx, kDashOff / widthPx});
    QPainter& painter = Painter();
    painter.setPen(pen);
    pen_.reset();
    painter.setBrush(Qt::NoBrush);
    brush_.reset();
    QPolygon outline;
    for (const PixelPoint& p : corners)
        outline << QPoint(p.X, p.Y);
    painter.drawPolygon(outline);
}

void ImageCanvas::Ellipse(PixelBox box, ShapeColours colours, int penPx)
{
    const int w = box.Right - box.Left;
    const int h = box.Bottom - box.Top;
    if (w <= kBlockShapePixels && h <= kBlockShapePixels && penPx == 1) {
        // The outline covers the whole of so small a shape; a point still shows as one pixel.
        Block(box.Left, box.Top, box.Left + std::max(w, 1), box.Top + std::max(h, 1), ToQRgb(colours.Outline));
        return;
    }
    SetPen(colours.Outline, penPx);
    SetBrush(colours.Fill);
    // The box's right and bottom edges are outside, as on the platform.
    Painter().drawEllipse(QRect(box.Left, box.Top, std::max(w - 1, 0), std::max(h - 1, 0)));
}

void ImageCanvas::Quad(const std::array<PixelPoint, 4>& corners, ShapeColours colours, int penPx)
{
    SetPen(colours.Outline, penPx);
    SetBrush(colours.Fill);
    QPolygon shape;
    for (const PixelPoint& p : corners)
        shape << QPoint(p.X, p.Y);
    Painter().drawPolygon(shape);
}

void ImageCanvas::Line(PixelPoint from, PixelPoint to, Rgb colour, int penPx)
{
    if (penPx == 1 && Inside(from, width_, height_) && Inside(to, width_, height_)) {
        PixelLine(from, to, ToQRgb(colour));
        return;
    }
    SetPen(colour, penPx);
    Painter().drawLine(from.X, from.Y, to.X, to.Y);
}

void ImageCanvas::RulerTick(PixelPoint from, PixelPoint to)
{
    SetPen(kWhite, 1);
    Painter().drawLine(from.X, from.Y, to.X, to.Y);
}

void ImageCanvas::RulerLabel(PixelPoint anchor, const std::string& text)
{
    QPainter& painter = Painter();
    if (!fontSet_) {
        // Asked for by family; the platform falls back to an installed CJK font.
        painter.setFont(QFont(QStringLiteral("宋体"), 12));
        fontSet_ = true;
    }
    SetPen(kWhite, 1);
    // Centred on its tick, but never cut by the picture's left edge: the Y ruler's labels stand
    // 15 pixels in, narrower than a label such as "343.4".
    const QString label = QString::fromStdString(text);
    const int width = painter.fontMetrics().horizontalAdvance(label);
    const int left = std::max(0, anchor.X - width / 2);
    painter.drawText(QRect(left, anchor.Y, std::max(width, 2 * kLabelHalfWidth), kLabelHeight),
                     Qt::AlignLeft | Qt::AlignTop, label);
}

} // namespace vantor
