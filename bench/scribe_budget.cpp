// The editor's budgets with a 100,000-line program: the live check on its worker, the text taken
// from the document on the user-interface thread, opening the file, and one keystroke while a
// check runs. Runs off screen: build/bench/scribe_budget.
#include "scribe/code_editor.h"
#include "scribe/editor_text.h"
#include "scribe/live_check.h"
#include "scribe/live_check_driver.h"
#include "scribe/scribe_window.h"

#include <QApplication>
#include <QTest>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor::scribe {
namespace {

constexpr int kLines = 100000;

// A plausible long program: rows of holes with a tool change now and then and Chinese comments.
std::string LongProgram()
{
    std::string text = "% X0 Y0\r\nT1 D8\r\n";
    for (int i = 2; i < kLines - 1; ++i) {
        if (i % 50 == 0)
            text += "孔组\r\n";
        else
            text += "G01 X" + std::to_string(10 + i % 400) + " Y" + std::to_string(10 + i % 300) + " L2\r\n";
    }
    return text + "M02\r\n";
}

void BM_LiveCheck100kLines(benchmark::State& state)
{
    const std::string program = LongProgram();
    const CheckSettings settings;
    CheckReport report;
    for (auto _ : state)
        report = CheckProgramText(program, settings);
    state.counters["boxes"] = static_cast<double>(report.boxes.size());
    state.counters["holes"] = report.holes;
}
BENCHMARK(BM_LiveCheck100kLines)->Unit(benchmark::kMillisecond);

void BM_EditorText100kLines(benchmark::State& state)
{
    QTextDocument document;
    document.setPlainText(QString::fromStdString(DecodeProgram(LongProgram()).text));
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorText(document));
}
BENCHMARK(BM_EditorText100kLines)->Unit(benchmark::kMillisecond);

struct ProgramFile {
    ProgramFile() : path(std::filesystem::temp_directory_path() / "scribe-budget.cnc")
    {
        std::ofstream(path, std::ios::binary) << LongProgram();
    }
    ~ProgramFile() { std::filesystem::remove(path); }
    std::filesystem::path path;
};

void BM_Open100kLines(benchmark::State& state)
{
    ProgramFile file;
    ScribeWindow window{CheckSettings{}};
    for (auto _ : state) {
        window.OpenFile(QString::fromStdString(file.path.string()));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Open100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed and its events handled, while the check of the text runs on the worker.
void BM_KeystrokeWhileChecking100kLines(benchmark::State& state)
{
    ProgramFile file;
    ScribeWindow window{CheckSettings{}};
    window.OpenFile(QString::fromStdString(file.path.string()));
    window.Editor()->GoToLine(kLines / 2);
    for (auto _ : state) {
        state.PauseTiming();
        window.Checker()->CheckNow();  // the debounced check, on the worker during the keystroke
        state.ResumeTiming();
        QTest::keyClick(window.Editor(), Qt::Key_1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeWhileChecking100kLines)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace vantor::scribe

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
