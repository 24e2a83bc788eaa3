// The program view's drawing budgets: the full drawing of 100,000 and 1,000,000 holes with tool
// shapes on (as a display list, and painted into the off-screen picture), one completed hole, and
// the marker's presentation. Runs off screen: build/bench/view_redraw.
#include "app/view_drawing.h"
#include "config/advanced_settings.h"
#include "config/machine_params.h"
#include "language/compiled_program.h"
#include "ui/image_canvas.h"
#include "ui/mardek_view.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vantor {
namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 800;

// A square matrix of holes at a 5 mm pitch (100 pulses per millimetre), 4 mm round tool, every
// third hole drilled, on a plate that holds them all; the view fitted to it by show all or zoomed
// in to 10 units a pixel around the matrix's centre.
struct Matrix {
    explicit Matrix(int holes, bool zoomedIn)
    {
        params.XPulsesPerRev = params.YPulsesPerRev = 2000;
        params.XScrewLead = params.YScrewLead = 20;
        CTArray round;
        round.Radius = 2;
        tools.push_back(round);
        int side = 1;
        while (side * side < holes)
            ++side;
        program.ReserveMore(static_cast<std::size_t>(holes));
        for (int i = 0; i < holes; ++i) {
            CPunchPoint step;
            const int row = i / side;
            const int column = row % 2 == 0 ? i % side : side - 1 - i % side;
            step.X = 1000 + 500 * column;
            step.Y = 1000 + 500 * row;
            step.Drill = 1;
            step.DoneMark = static_cast<std::int8_t>(i % 3 == 0 ? 2 : 1);
            program.Append(step);
        }
        plate = PlateView{side * 5.0 + 20, side * 5.0 + 20, true, 0};
        ShowAll(nav, DrawingUnits(params), program.Steps(),
                {0, 0, true, plate.PlateSizeX, plate.PlateSizeY, 2, kWidth, kHeight});
        if (zoomedIn) {
            nav.ZoomScale = 10;
            nav.PanX = -(1000 + 250 * side) / 10;
            nav.PanY = (1000 + 250 * side) / 10;
        }
    }
    DrawingScene Scene() { return {nav, kWidth, kHeight, params, advanced, program.Steps(), tools, plate}; }

    MachineParams params;
    AdvancedSettings advanced;
    ViewNavigation nav;
    CompiledProgram program;
    ToolTable tools;
    PlateView plate;
};

void BM_DisplayList(benchmark::State& state)
{
    Matrix matrix(static_cast<int>(state.range(0)), state.range(1) != 0);
    ProgramDrawing drawing;
    std::size_t ops = 0;
    for (auto _ : state) {
        DisplayList list;
        drawing.FullDrawing(matrix.Scene(), list);
        ops = list.Ops().size();
        benchmark::DoNotOptimize(list.Ops().data());
    }
    state.counters["ops"] = static_cast<double>(ops);
    state.counters["zoom"] = matrix.nav.ZoomScale;
}
BENCHMARK(BM_DisplayList)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state)
{
    Matrix matrix(static_cast<int>(state.range(0)), state.range(1) != 0);
    ProgramDrawing drawing;
    QImage last;
    for (auto _ : state) {
        QImage background(kWidth, kHeight, QImage::Format_RGB32);
        {
            ImageCanvas canvas(background);
            drawing.FullDrawing(matrix.Scene(), canvas);
        }
        benchmark::DoNotOptimize(background.constBits());
        last = background;
    }
    state.counters["zoom"] = matrix.nav.ZoomScale;
    // VANTOR_VIEW_PICTURES=folder keeps each case's last picture, to look at.
    if (const char* folder = std::getenv("VANTOR_VIEW_PICTURES"))
        last.save(QStringLiteral("%1/redraw-%2-%3.png").arg(folder).arg(state.range(0)).arg(state.range(1)));
}
BENCHMARK(BM_FullRedraw)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_CompletedHole(benchmark::State& state)
{
    Matrix matrix(static_cast<int>(state.range(0)), false);
    matrix.nav.ZoomScale = 10;  // a hole of 40 pixels, drawn through the painter
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    ProgramDrawing drawing;
    std::size_t index = 0;
    for (auto _ : state) {
        ImageCanvas canvas(background);
        drawing.CompletedStep(matrix.Scene(), index, canvas);
        index = (index + 7919) % matrix.program.Size();
    }
}
BENCHMARK(BM_CompletedHole)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_MarkerPresentation(benchmark::State& state)
{
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    background.fill(Qt::black);
    int x = 100;
    for (auto _ : state) {
        QImage foreground = background.copy();
        DrawMarker(foreground, {x, 400});
        x = x % 1200 + 1;
        benchmark::DoNotOptimize(foreground.constBits());
    }
}
BENCHMARK(BM_MarkerPresentation)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantor

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
