// Draws the program view's operations into an off-screen QImage.
#pragma once

#include "app/view_display_list.h"

#include <QImage>
#include <QPainter>

#include <optional>

namespace vantor {

// A million holes at show-all scale are one or two pixels each: such shapes and one-pixel lines
// inside the image are written straight into the image's pixels, in order with the painter's
// calls, which keeps the picture the painter would make at a fraction of its cost. Everything
// larger goes through a QPainter, whose pen and brush change only when their colour changes.
class ImageCanvas : public DrawingSink {
public:
    // `image` must be Format_RGB32 and outlive the canvas.
    explicit ImageCanvas(QImage& image);

    void Clear(Rgb colour) override;
    void FillRect(PixelBox box, Rgb colour) override;
    void DashedFrame(const std::array<PixelPoint, 4>& corners, Rgb colour, int widthPx) override;
    void Ellipse(PixelBox box, ShapeColours colours, int penPx) override;
    void Quad(const std::array<PixelPoint, 4>& corners, ShapeColours colours, int penPx) override;
    void Line(PixelPoint from, PixelPoint to, Rgb colour, int penPx) override;
    void RulerTick(PixelPoint from, PixelPoint to) override;
    void RulerLabel(PixelPoint anchor, const std::string& text) override;

    // Shapes whose box is at most this many pixels wide and high are a block of their outline.
    static constexpr int kBlockShapePixels = 2;

private:
    QPainter& Painter();
    void SetPen(Rgb colour, int widthPx);
    void SetBrush(StockFill fill);
    void Block(int left, int top, int right, int bottom, QRgb colour);
    void PixelLine(PixelPoint from, PixelPoint to, QRgb colour);

    QImage& image_;
    uchar* bits_;
    qsizetype stride_;
    int width_;
    int height_;
    std::optional<QPainter> painter_;
    std::optional<std::pair<Rgb, int>> pen_;
    std::optional<StockFill> brush_;
    bool fontSet_ = false;
};

} // namespace vantor
