// The compiler: canonical lines in, machine steps (and the tool table) out.
#pragma once

#include "config/machine_params.h"
#include "language/canonical_text.h"
#include "language/compiler_canonical_reader.h"
#include "language/compiled_program.h"
#include "language/program_values.h"
#include "language/tool_table.h"
#include "platform/prompter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantor {

// Everything a compile reads and writes; the document owns it all.
struct CompilerContext {
    const MachineParams& params;
    Prompter& prompter;
    CompiledProgram& program;
    ToolTable& tools;
    CompilerState& state;
    ProgramValues& values;
};

// The work origin the start-point statement sets under automatic positioning, in pulses.
struct StartOrigin {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// A single matrix can ask for billions of holes; past this many steps a program is refused
// (about 240 MB of steps) rather than exhausting the machine's memory.
inline constexpr std::size_t kDefaultMaxSteps = 5'000'000;
// Tool numbers index the tool table directly, so an absurd number would allocate an absurd table.
inline constexpr std::int32_t kMaxToolNumber = 9999;

// Hole-matrix shapes, by the code of their statement.
enum class MatrixType : int { Grid = 0, FewerOdd = 1, MoreOdd = 3, Triangle = 5, ShiftOne = 7, ShiftOther = 9 };

class ProgramCompiler {
public:
    explicit ProgramCompiler(CompilerContext context, std::size_t maxSteps = kDefaultMaxSteps);

    // Starts a new program: forgets an earlier overflow and start-point origin.
    void Restart(std::size_t maxSteps);

    // Compiles one canonical line; `line` is its source line number. Problems are told through
    // message boxes; the compile always goes on.
    void CompileStatement(std::string_view text, std::int32_t line);
    // Compiles a move as CompileStatement compiles its printed line, reading its values straight.
    void CompileMove(const CanonicalMove& move, std::int32_t line);

    // After the last line: chains close holes and returns the number of drill steps.
    std::int32_t FinishProgram();

    // True once the program was refused (the step limit was hit, or a coordinate lies beyond
    // what a 32-bit pulse count can hold); the operator has been told and it must not run.
    bool Overflowed() const { return overflowed_; }

    // Set when a start-point statement ran under automatic positioning (the last one wins).
    const std::optional<StartOrigin>& WorkOrigin() const { return workOrigin_; }

    void GenerateMatrix(MatrixType type, double x, double y, double U, double V, std::int32_t L, std::int32_t K,
                        double A, double B, double R, std::int32_t line, double I, double J);

private:
    // The values of a motion line, with its start and end point resolved (mm).
    struct Motion {
        std::int32_t line = 0;
        double x = 0, y = 0, a = 0, b = 0, r = 0, s = 0, u = 0, v = 0, h = 0, i = 0, j = 0;
        std::int32_t l = 0, g = 0, m = 0, p = 0, k = 0;
        bool countForm = false;  // the L text is present
        bool hasA = false, hasB = false;
        double startX = 0, startY = 0, endX = 0, endY = 0;
    };
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    void CompileStartPoint();
    void CompileTool(std::int32_t line);
    void CompileMotion(Motion m);
    Motion ReadMotion(std::int32_t line) const;

    void CompileDividedOff(std::int32_t line);
    void CompileClamp(const Motion& m, StepKind kind);
    void CompilePoint(const Motion& m);
    void CompileDwell(const Motion& m);
    void CompileReposition(const Motion& m);
    void CompileActionAtEnd(const Motion& m, StepKind kind);
    void CompileSetCoordinates(const Motion& m);

    void DrillLine(std::int32_t line, double x, double y, double a, double b, bool countForm, std::int32_t count);
    void DrillLineByCount(std::int32_t line, double x, double y, double dx, double dy, std::int32_t count);
    void DrillLineDivided(std::int32_t line, double x, double y, double dx, double dy, double len);
    void DrillLinePitch(std::int32_t line, double x, double y, double dx, double dy, double len);
    void DrillArc(const Motion& m);
    void PunchSquareHole(const Motion& m);
    void PunchSide(std::int32_t line, double x0, double y0, double stepX, double stepY, std::int32_t count);

    // Step making. Each returns the appended step, or nullptr once the step limit is reached.
    CPunchPoint MakeStep(std::int32_t line, Point at, int drill, int stopAfter, int doneMark) const;
    CPunchPoint* Append(const CPunchPoint& step);
    CPunchPoint* MakeHole(std::int32_t line, Point at);
    CPunchPoint* MakeAtEnd(const Motion& m);
    // Hole at `at` unless the last step is an ordinary point there already, in which case that
    // step drills.
    void HoleOrMark(std::int32_t line, Point at);
    // False, with the operator told, when `more` steps would pass the step limit.
    bool Expect(std::int64_t more, std::int32_t line);
    // The same with `more` an upper bound for the refusal and `made` the steps to make room for.
    bool Expect(std::int64_t more, std::int32_t line, std::int64_t made);
    void ReportOverflow(std::int32_t line);

    // Millimetres to pulses; a coordinate no pulse count can hold refuses the program.
    Point ToPulses(double xMm, double yMm);
    void RefuseCoordinateOutOfRange();
    double DistanceMm(const CPunchPoint& from, Point to) const;
    bool LastIsAt(Point at) const;
    bool LastIsOrdinaryPointAt(Point at) const;
    void MarkLast() { context_.program.Last()->Drill = 1; }

    CompilerContext context_;
    std::size_t maxSteps_;
    CanonicalReader reader_;
    bool overflowed_ = false;
    std::int32_t currentLine_ = 0;  // the line being compiled, for the boxes that name it
    std::optional<StartOrigin> workOrigin_;
};

} // namespace vantor
