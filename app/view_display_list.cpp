// Replaying a recorded drawing.
#include "app/view_display_list.h"

namespace vantor {

// Plays a recorded list of drawing operations into another sink, turning each stored struct back
// into the call it came from, in recording order. ColourOf maps a stock fill to its colour and
// also gives gray for a value outside the enum.
Rgb ColourOf(StockFill fill)
{
    switch (fill) {
    case StockFill::White: return kWhite;
    case StockFill::Black: return kBlack;
    case StockFill::Gray: break;
    }
    return kStockGray;
}

void DisplayList::Replay(DrawingSink& sink) const
{
    // The sink must not be this same list: recording into ops_ while the loop walks it would
    // invalidate the iteration.
    for (const DrawOp& op : ops_) {
        std::visit(
            [&sink](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                // Each branch is compiled only for its own type. The last else takes RulerLabel,
                // so a new operation needs its branch before it.
                if constexpr (std::is_same_v<T, drawn::Clear>)
                    sink.Clear(o.Colour);
                else if constexpr (std::is_same_v<T, drawn::FillRect>)
                    sink.FillRect(o.Box, o.Colour);
                else if constexpr (std::is_same_v<T, drawn::DashedFrame>)
                    sink.DashedFrame(o.Corners, o.Colour, o.WidthPx);
                else if constexpr (std::is_same_v<T, drawn::Ellipse>)
                    sink.Ellipse(o.Box, o.Colours, o.PenPx);
                else if constexpr (std::is_same_v<T, drawn::Quad>)
                    sink.Quad(o.Corners, o.Colours, o.PenPx);
                else if constexpr (std::is_same_v<T, drawn::Line>)
                    sink.Line(o.From, o.To, o.Colour, o.PenPx);
                else if constexpr (std::is_same_v<T, drawn::RulerTick>)
                    sink.RulerTick(o.From, o.To);
                else
                    sink.RulerLabel(o.Anchor, o.Text);
            },
            op);
    }
}

} // namespace vantor
