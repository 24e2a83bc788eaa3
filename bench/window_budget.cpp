// The operator window's budgets, measured on the real window over the simulated machine: the CPU
// an idle window takes, the longest gap between two of its 5 ms ticks while a run or a preview
// of examples/oversize_plate.cnc is in progress (the window's thread never blocked longer), and
// the opening of a 100,000-line program, which loads on the window's thread.
// Run under a display, e.g. xvfb-run -a build/bench/window_budget.
#include "../tests/ui/box_answerer.h"

#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "machine/machine_context.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/standard_machine.h"
#include "ui/main_frame.h"
#include "ui/mardek_view.h"
#include "ui/vantor_program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace vantor {
namespace {

// CPU ticks of each thread of this process, by thread id.
std::map<std::string, long> ThreadTicks()
{
    std::map<std::string, long> ticks;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long user = 0, system = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                user = std::stol(field);
            if (i == 15)
                system = std::stol(field);
        }
        ticks[task.path().filename().string()] = user + system;
    }
    return ticks;
}

double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int OperatorAnswer(const QString& text)
{
    if (text == QStringLiteral("没有回机械零点,是否正常加工?") || text == QStringLiteral("是否需要关闭程序?"))
        return QMessageBox::Yes;
    if (text == QStringLiteral("是否打开上一次加工的零件图形"))
        return QMessageBox::No;
    return 0;
}

// The window on the simulated workshop machine with `sample` loaded, in a data root of its own.
struct Window {
    explicit Window(const char* sample)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        ::setenv("VANTOR_DATA_ROOT", root.c_str(), 1);
        RecordingPrompter prompter;
        RecordingTerminator terminator;
        std::filesystem::create_directories(root / "Brackwell Shared" / "Vantor");
        const DataFiles files{root.string(), prompter, terminator};
        const StandardMachine workshop = MakeStandardMachine();
        SaveMachineParams(workshop.params, files);
        SaveAdvancedSettings(workshop.advanced, files);
        program = std::make_unique<VantorProgram>(
            ProgramOptions{CardChoice::Simulated, std::string(VANTOR_SOURCE_DIR) + "/examples/" + sample});
        started = program->Start();
        testing::WaitUntil([&] { return program->Frame()->isVisible(); }, 5000);
    }
    ~Window()
    {
        program->Frame()->close();
        testing::WaitUntil([&] { return !program->Frame()->isVisible(); }, 10000);
        program->Exit();
        program.reset();
        std::filesystem::remove_all(root);
    }

    testing::BoxAnswerer answers{OperatorAnswer};
    std::filesystem::path root;
    std::unique_ptr<VantorProgram> program;
    bool started = false;
};

void BM_IdleWindowCpu(benchmark::State& state)
{
    for (auto _ : state) {
        Window window("panel.cnc");
        testing::RunEventsFor(1000);
        const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double gui0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        window.program->Frame()->ResetTickStatistics();
        const auto wall0 = std::chrono::steady_clock::now();
        const std::map<std::string, long> threads0 = ThreadTicks();
        testing::RunEventsFor(static_cast<int>(state.range(0)) * 1000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        // Where the process's time goes, thread by thread (the window's thread has the process id).
        const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
        for (const auto& [tid, ticks] : ThreadTicks()) {
            const auto before = threads0.find(tid);
            const long used = ticks - (before == threads0.end() ? 0 : before->second);
            if (used > 0)
                std::cerr << "thread " << tid << (tid == std::to_string(getpid()) ? " (window)" : "") << ": "
                          << 100.0 * used / hz / wall << " %\n";
        }
        state.SetIterationTime(wall);
        state.counters["process_cpu_percent"] = 100.0 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / wall;
        state.counters["window_thread_cpu_percent"] = 100.0 * (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0) / wall;
        state.counters["ticks_per_s"] = window.program->Frame()->Ticks() / wall;
        state.counters["longest_tick_gap_ms"] = window.program->Frame()->LongestTickGapMs();
    }
}
BENCHMARK(BM_IdleWindowCpu)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_LongestTickGapDuringRun(benchmark::State& state)
{
    for (auto _ : state) {
        const char* sample = std::getenv("VANTOR_BUDGET_SAMPLE");
        Window window(sample != nullptr ? sample : "oversize_plate.cnc");
        MainFrame& frame = *window.program->Frame();
        MachineState& s = window.program->Machine().State;
        // Homed, as on the command line, so F4 starts the run without a question: the boxes
        // that remain are those the run itself shows.
        s.HomedX = true;
        s.HomedY = true;
        const auto wall0 = std::chrono::steady_clock::now();
        frame.ResetTickStatistics();
        for (int leg = 0; leg < 10 && s.PartsDone.load() == 0; ++leg) {
            QTest::keyPress(&frame.View(), Qt::Key_F4);
            QTest::keyRelease(&frame.View(), Qt::Key_F4);
            testing::WaitUntil([&] { return s.AutoRun.load(); }, 5000);
            testing::WaitUntil([&] { return !s.AutoRun.load() && !s.ExecutorBusy.load(); }, 900000);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.SetIterationTime(wall);
        state.counters["longest_tick_gap_ms"] = frame.LongestTickGapMs();
        state.counters["ticks_over_40ms"] = static_cast<double>(frame.SlowTicks().size());
        for (const MainFrame::SlowTick& slow : frame.SlowTicks())
            std::cerr << "slow tick at " << slow.AtSeconds << " s: " << slow.GapMs << " ms, of which the window's thread computed "
                      << slow.WindowCpuMs << " ms\n";
        state.counters["ticks"] = static_cast<double>(frame.Ticks());
        state.counters["holes"] = s.HolesDrilled.load();
        state.counters["parts"] = s.PartsDone.load();
    }
}
BENCHMARK(BM_LongestTickGapDuringRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The preview of the same sample: the walk sleeps 1 ms a sub-step and 30 ms a point while the
// view draws one passed hole a tick.
void BM_LongestTickGapDuringPreview(benchmark::State& state)
{
    for (auto _ : state) {
        const char* sample = std::getenv("VANTOR_BUDGET_SAMPLE");
        Window window(sample != nullptr ? sample : "oversize_plate.cnc");
        MainFrame& frame = *window.program->Frame();
        MachineState& s = window.program->Machine().State;
        const auto wall0 = std::chrono::steady_clock::now();
        frame.ResetTickStatistics();
        QTest::keyPress(&frame.View(), Qt::Key_F2);
        QTest::keyRelease(&frame.View(), Qt::Key_F2);
        testing::WaitUntil([&] { return s.PreviewRunning.load(); }, 5000);
        testing::WaitUntil([&] { return !s.PreviewRunning.load(); }, 900000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.SetIterationTime(wall);
        state.counters["longest_tick_gap_ms"] = frame.LongestTickGapMs();
        state.counters["ticks_over_40ms"] = static_cast<double>(frame.SlowTicks().size());
        for (const MainFrame::SlowTick& slow : frame.SlowTicks())
            std::cerr << "slow tick at " << slow.AtSeconds << " s: " << slow.GapMs << " ms, of which the window's thread computed "
                      << slow.WindowCpuMs << " ms\n";
        state.counters["ticks"] = static_cast<double>(frame.Ticks());
    }
}
BENCHMARK(BM_LongestTickGapDuringPreview)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The move program of bench/generate_moves_program.sh, `lines` lines long.
void WriteMovesProgram(const std::filesystem::path& path, int lines)
{
    std::ofstream out(path, std::ios::binary);
    out << "%X0Y0\r\nT1 D5\r\nG90\r\n";
    char line[64];
    for (int i = 0; i < lines - 4; ++i) {
        const double x = (i % 600) * 0.5;
        const double y = (i / 600) % 600 * 0.5 + 0.25;
        const char* format = i % 2 == 0 ? "G00 X%.3f Y%.3f\r\n" : "G01 X%.3f Y%.3f L2\r\n";
        out.write(line, std::snprintf(line, sizeof line, format, x, y));
    }
    out << "M30\r\n";
}

// File ▸ Open of a 100,000-line program: the whole load and the filling of the line list run on the
// window's thread, which does not tick meanwhile.
void BM_OpenLargeProgram(benchmark::State& state)
{
    for (auto _ : state) {
        Window window("panel.cnc");
        const std::filesystem::path path = window.root / "large.cnc";
        WriteMovesProgram(path, 100'000);
        testing::RunEventsFor(500);
        MainFrame& frame = *window.program->Frame();
        frame.ResetTickStatistics();
        const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto wall0 = std::chrono::steady_clock::now();
        const bool opened = frame.Dispatch().OpenDocument(path.string());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        testing::RunEventsFor(500);
        if (!opened)
            state.SkipWithError("the program did not open");
        state.SetIterationTime(wall);
        state.counters["open_window_thread_cpu_ms"] = 1000 * cpu;
        state.counters["longest_tick_gap_ms"] = frame.LongestTickGapMs();
        state.counters["holes"] = window.program->Machine().State.TotalHoles.load();
    }
}
BENCHMARK(BM_OpenLargeProgram)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantor

int main(int argc, char* argv[])
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bench-home-XXXXXX").string();
    const std::filesystem::path home = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
