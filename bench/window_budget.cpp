// The operator window's budgets, measured on the real window over the simulated machine: the CPU
// an idle window takes, the longest gap between two of its 5 ms ticks while a run or a preview
// of examples/oversize_plate.cnc is in progress (the window's thread never blocked longer), and
// the opening of a 100,000-line program, which loads on the window's thread.
// A gap over which the processor the window's thread slept on stood still (see StallWitness) is
// listed and counted in longest_tick_gap_ms, but not in longest_own_gap_over_40ms.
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

#include <execinfo.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>

#include <atomic>
#include <thread>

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
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// Catches the window's thread in the act when its event loop stalls: a 5 ms heartbeat on that
// thread, and a watcher thread that, once the heartbeat is 60 ms late, prints what the stalled
// thread is doing: its system call and kernel stack (from /proc) and its own stack (by a signal).
class StallWatch {
public:
    StallWatch() : tid_(static_cast<pid_t>(::syscall(SYS_gettid)))
    {
        void* warm[4];
        ::backtrace(warm, 4);  // loads the unwinder now, not inside the signal handler
        struct sigaction action {};
        action.sa_handler = [](int) {
            void* frames[64];
            const int n = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
        };
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGURG, &action, nullptr);
        Beat();
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] { Beat(); });
        heartbeat_.start(5);
        watcher_ = std::thread([this] { Watch(); });
    }
    ~StallWatch()
    {
        done_ = true;
        watcher_.join();
    }

private:
    static std::int64_t NowNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Beat() { lastBeat_ = NowNs(); }
    void Watch()
    {
        std::int64_t caught = 0;
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::int64_t beat = lastBeat_.load();
            if (NowNs() - beat < 60'000'000 || beat == caught)
                continue;
            caught = beat;
            const std::string task = "/proc/self/task/" + std::to_string(tid_) + "/";
            timespec wall{};
            clock_gettime(CLOCK_REALTIME, &wall);
            std::cerr << "stall at " << wall.tv_sec << " s " << wall.tv_nsec / 1'000'000 << " ms: window thread "
                      << (NowNs() - beat) / 1'000'000 << " ms without a beat; syscall "
                      << Slurp(task + "syscall") << " wchan " << Slurp(task + "wchan") << "\nkernel stack:\n"
                      << Slurp(task + "stack") << "its stack:\n";
            ::syscall(SYS_tgkill, ::getpid(), tid_, SIGURG);
        }
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const pid_t tid_;
    QTimer heartbeat_;
    std::atomic<std::int64_t> lastBeat_{0};
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// One plain thread on each processor, held there, that sleeps 1 ms at a time and notes when it
// woke 30 ms or more late. When the window's tick was late over the same span on the processor the
// window's thread slept on, while the program hardly computed, nothing in the program held the
// window: that processor stood still. (A virtual machine's host takes a processor away for about
// 100 ms at a time; a thread asleep on it wakes that late, one on the other processor does not.)
class StallWitness {
public:
    StallWitness()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                threads_.emplace_back([this, cpu] { Watch(cpu); });
        }
    }
    ~StallWitness()
    {
        done_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }

    using TimePoint = std::chrono::steady_clock::time_point;
    // True when the witness on `cpu` was late over at least half of [from, to].
    bool SawStall(int cpu, TimePoint from, TimePoint to) const
    {
        std::lock_guard lock(mutex_);
        for (const Stall& stall : stalls_) {
            const auto overlap = std::min(stall.end, to) - std::max(stall.start, from);
            if (stall.cpu == cpu && overlap * 2 >= to - from)
                return true;
        }
        return false;
    }

private:
    struct Stall {
        int cpu;
        TimePoint start;
        TimePoint end;
    };

    void Watch(int cpu)
    {
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(cpu, &only);
        pthread_setaffinity_np(pthread_self(), sizeof only, &only);
        TimePoint last = std::chrono::steady_clock::now();
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const TimePoint now = std::chrono::steady_clock::now();
            if (now - last >= std::chrono::milliseconds(30)) {
                std::lock_guard lock(mutex_);
                stalls_.push_back({cpu, last, now});
            }
            last = now;
        }
    }

    mutable std::mutex mutex_;
    std::vector<Stall> stalls_;
    std::atomic<bool> done_{false};
    std::vector<std::thread> threads_;
};

// Prints the slow ticks and sets the gap counters: the longest gap, and the longest of those the
// window's own (not explained by the machine standing still, see StallWitness).
void ReportSlowTicks(benchmark::State& state, const MainFrame& frame, const StallWitness& witness,
                     std::chrono::steady_clock::time_point resetAt)
{
    double ownLongest = 0;
    for (const MainFrame::SlowTick& slow : frame.SlowTicks()) {
        const auto end = resetAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(slow.AtSeconds));
        const auto start = end - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double, std::milli>(slow.GapMs));
        const bool machine = witness.SawStall(slow.Cpu, start, end) && slow.ProcessCpuMs < slow.GapMs / 2;
        if (!machine)
            ownLongest = std::max(ownLongest, slow.GapMs);
        std::cerr << "slow tick at " << slow.AtSeconds << " s: " << slow.GapMs << " ms, of which the window's thread computed "
                  << slow.WindowCpuMs << " ms (all threads " << slow.ProcessCpuMs << " ms), waited " << slow.Waits
                  << " times, preempted " << slow.Preemptions << " times, asleep on processor " << slow.Cpu
                  << (machine ? "; that processor stood still then" : "") << "\n";
    }
    state.counters["longest_tick_gap_ms"] = frame.LongestTickGapMs();
    state.counters["longest_own_gap_over_40ms"] = ownLongest;
    state.counters["ticks_over_40ms"] = static_cast<double>(frame.SlowTicks().size());
    state.counters["ticks"] = static_cast<double>(frame.Ticks());
}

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
        // VANTOR_BUDGET_STALL_TRACE=1: what the window's thread was doing in each stall.
        std::optional<StallWatch> watch;
        if (std::getenv("VANTOR_BUDGET_STALL_TRACE") != nullptr)
            watch.emplace();
        // Homed, as on the command line, so F4 starts the run without a question: the boxes
        // that remain are those the run itself shows.
        s.HomedX = true;
        s.HomedY = true;
        // The window's first paint (every text's glyphs rendered once) is part of opening the
        // window, which the operator did long before the run.
        testing::RunEventsFor(1000);
        const StallWitness witness;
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
        ReportSlowTicks(state, frame, witness, wall0);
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
        // The window's first paint (every text's glyphs rendered once) is part of opening the
        // window, which the operator did long before the run.
        testing::RunEventsFor(1000);
        const StallWitness witness;
        const auto wall0 = std::chrono::steady_clock::now();
        frame.ResetTickStatistics();
        QTest::keyPress(&frame.View(), Qt::Key_F2);
        QTest::keyRelease(&frame.View(), Qt::Key_F2);
        testing::WaitUntil([&] { return s.PreviewRunning.load(); }, 5000);
        testing::WaitUntil([&] { return !s.PreviewRunning.load(); }, 900000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.SetIterationTime(wall);
        ReportSlowTicks(state, frame, witness, wall0);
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
