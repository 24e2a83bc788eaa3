// What the program view draws, in client pixels: the operations the drawing model emits and a
// list that records them.
#pragma once

#include <array>
#include <type_traits>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vantor {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kPlateColour{180, 195, 210};
inline constexpr Rgb kPathOnPlate{180, 0, 200};
inline constexpr Rgb kMarkerRing{150, 150, 150};

// The platform's stock brushes the hole shapes are filled with.
enum class StockFill : std::uint8_t { Gray, White, Black };

// The stock gray brush is mid gray.
inline constexpr Rgb kStockGray{128, 128, 128};
Rgb ColourOf(StockFill fill);

struct ShapeColours {
    Rgb Outline;
    StockFill Fill = StockFill::Gray;
    friend bool operator==(ShapeColours, ShapeColours) = default;
};

struct PixelPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(PixelPoint, PixelPoint) = default;
};

// Left <= Right and Top <= Bottom; the right and bottom edges are outside, as for the platform's
// rectangle and ellipse calls.
struct PixelBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(PixelBox, PixelBox) = default;
};

// Receives the drawing in order. A painter draws each call at once; a DisplayList records it.
class DrawingSink {
public:
    virtual ~DrawingSink() = default;
    virtual void Clear(Rgb colour) = 0;
    virtual void FillRect(PixelBox box, Rgb colour) = 0;
    // A closed dashed outline through the corners (the range frames).
    virtual void DashedFrame(const std::array<PixelPoint, 4>& corners, Rgb colour, int widthPx) = 0;
    virtual void Ellipse(PixelBox box, ShapeColours colours, int penPx) = 0;
    // A filled, outlined quadrilateral (a rotated rectangular tool).
    virtual void Quad(const std::array<PixelPoint, 4>& corners, ShapeColours colours, int penPx) = 0;
    virtual void Line(PixelPoint from, PixelPoint to, Rgb colour, int penPx) = 0;
    // White, one pixel; labels centred horizontally on their anchor.
    virtual void RulerTick(PixelPoint from, PixelPoint to) = 0;
    virtual void RulerLabel(PixelPoint anchor, const std::string& text) = 0;
};

namespace drawn {
struct Clear {
    Rgb Colour;
};
struct FillRect {
    PixelBox Box;
    Rgb Colour;
};
struct DashedFrame {
    std::array<PixelPoint, 4> Corners;
    Rgb Colour;
    int WidthPx;
};
struct Ellipse {
    PixelBox Box;
    ShapeColours Colours;
    int PenPx;
};
struct Quad {
    std::array<PixelPoint, 4> Corners;
    ShapeColours Colours;
    int PenPx;
};
struct Line {
    PixelPoint From;
    PixelPoint To;
    Rgb Colour;
    int PenPx;
};
struct RulerTick {
    PixelPoint From;
    PixelPoint To;
};
struct RulerLabel {
    PixelPoint Anchor;
    std::string Text;
};
} // namespace drawn

using DrawOp = std::variant<drawn::Clear, drawn::FillRect, drawn::DashedFrame, drawn::Ellipse, drawn::Quad,
                            drawn::Line, drawn::RulerTick, drawn::RulerLabel>;

// Records every call, for the tests and for replaying a drawing into another sink.
class DisplayList : public DrawingSink {
public:
    void Clear(Rgb colour) override { ops_.emplace_back(drawn::Clear{colour}); }
    void FillRect(PixelBox box, Rgb colour) override { ops_.emplace_back(drawn::FillRect{box, colour}); }
    void DashedFrame(const std::array<PixelPoint, 4>& corners, Rgb colour, int widthPx) override
    {
        ops_.emplace_back(drawn::DashedFrame{corners, colour, widthPx});
    }
    void Ellipse(PixelBox box, ShapeColours colours, int penPx) override
    {
        ops_.emplace_back(drawn::Ellipse{box, colours, penPx});
    }
    void Quad(const std::array<PixelPoint, 4>& corners, ShapeColours colours, int penPx) override
    {
        ops_.emplace_back(drawn::Quad{corners, colours, penPx});
    }
    void Line(PixelPoint from, PixelPoint to, Rgb colour, int penPx) override
    {
        ops_.emplace_back(drawn::Line{from, to, colour, penPx});
    }
    void RulerTick(PixelPoint from, PixelPoint to) override { ops_.emplace_back(drawn::RulerTick{from, to}); }
    void RulerLabel(PixelPoint anchor, const std::string& text) override
    {
        ops_.emplace_back(drawn::RulerLabel{anchor, text});
    }

    const std::vector<DrawOp>& Ops() const { return ops_; }
    void Reserve(std::size_t count) { ops_.reserve(count); }
    // Plays the recorded calls into another sink, in order.
    void Replay(DrawingSink& sink) const;

    // The recorded operations of one kind, in order.
    template <typename Op>
    std::vector<Op> All() const
    {
        std::vector<Op> found;
        for (const DrawOp& op : ops_)
            if (const Op* o = std::get_if<Op>(&op))
                found.push_back(*o);
        return found;
    }

private:
    std::vector<DrawOp> ops_;
};

} // namespace vantor
