// Conversion speed of large drawings and code files: 100,000 holes each.
#include "convert/dxf_converter.h"
#include "convert/procam_converter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Measures how fast whole DXF and ProCAM texts held in memory are converted. Each benchmark builds
// its input before the timed loop, so string building and file access stay out of the figures.
// Each pass then converts the same unchanged text from the start, and the byte count set
// afterwards turns the time into a throughput.
constexpr int kHoles = 100000;

std::string CircleDrawing(bool markers)
{
    std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < kHoles; ++i) {
        // Lays the circles on a grid 1000 wide and 100 high, so no two share a centre: i = 1234
        // gives X 234.5, Y 1.25.
        const std::string x = std::to_string(i % 1000) + ".5";
        const std::string y = std::to_string(i / 1000) + ".25";
        text += "  0\r\nCIRCLE\r\n  5\r\n2F\r\n";
        text += markers ? "100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbCircle\r\n" : "  8\r\n0\r\n";
        text += " 10\r\n" + x + "\r\n 20\r\n" + y + "\r\n 30\r\n0.0\r\n 40\r\n2.5\r\n";
    }
    return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// Argument 1: every circle carries its subclass marker; 0: the R12 layout without markers.
void BM_DxfCircles(benchmark::State& state)
{
    const std::string drawing = CircleDrawing(state.range(0) == 1);
    for (auto _ : state) {
        // DoNotOptimize keeps the unused result alive; otherwise the compiler could drop the work
        // being timed.
        benchmark::DoNotOptimize(vantor::ConvertDxfText(drawing));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing.size()));
}
BENCHMARK(BM_DxfCircles)->ArgName("markers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Holes of five sizes scattered over the plate: grouping by diameter and nearest-neighbour order.
void BM_DxfToolPerDiameter(benchmark::State& state)
{
    std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    // A fixed seed gives the same drawing on each run, which keeps timings comparable; the
    // unsigned arithmetic wraps by definition.
    unsigned seed = 12345;
    for (int i = 0; i < kHoles; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Evaluated left to right: a remainder of 34567 becomes 345, so whole parts run from 0 to
        // 1199.
        const std::string x = std::to_string(seed % 120000 / 100) + "." + std::to_string(seed % 10);
        seed = seed * 1103515245u + 12345u;
        const std::string y = std::to_string(seed % 80000 / 100) + ".5";
        // Group 40 is the radius, so 1 to 5 here means diameters 2 to 10.
        text += "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n" + x + "\r\n 20\r\n" + y + "\r\n 30\r\n0.0\r\n 40\r\n" +
                std::to_string(1 + i % 5) + "\r\n";
    }
    text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantor::ConvertDxfDrawing(text, vantor::DxfOptions{true}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DxfToolPerDiameter)->Unit(benchmark::kMillisecond);

void BM_ProCamHolesAndPatterns(benchmark::State& state)
{
    std::string code = "(T3 R1 P5 Q0)\r\nG90\r\n";
    for (int i = 0; i < kHoles; ++i) {
        // Indexes 0, 10, 20 and so on write a two-line G72/G26 pair, the others one coordinate
        // line: 10,000 pairs among 90,000 coordinates.
        code += i % 10 == 0 ? "T3 G72 X100 Y100\r\nG26 I50 J90 K6\r\n" : "X" + std::to_string(i) + ".5 Y20.25\r\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantor::ConvertProCamText(code));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * code.size()));
}
BENCHMARK(BM_ProCamHolesAndPatterns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
