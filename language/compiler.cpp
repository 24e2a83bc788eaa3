// The compiler: canonical lines in, machine steps (and the tool table) out.
#include "language/compiler.h"

#include "platform/c_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantor {
namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

ProgramCompiler::ProgramCompiler(CompilerContext context, std::size_t maxSteps)
    : context_(context), maxSteps_(maxSteps)
{
}

// Resets only the compiler's own limit, flag and origin; the program, tools, state and values
// behind the context stay as they are.
void ProgramCompiler::Restart(std::size_t maxSteps)
{
    maxSteps_ = maxSteps;
    overflowed_ = false;
    workOrigin_.reset();
}

// Tries a line as a start point, then as a tool change, then as a motion; a line with T therefore
// never reaches the G and M codes. Once the program is refused, further lines are ignored and the
// step list stays as it was.
void ProgramCompiler::CompileStatement(std::string_view text, std::int32_t line)
{
    if (overflowed_)
        return;
    // ToPulses takes no line number, so its out-of-range message uses this one.
    currentLine_ = line;
    reader_.Read(text);
    if (reader_.StartPoint()) {
        CompileStartPoint();
        return;
    }
    if (reader_.Has('T')) {
        CompileTool(line);
        return;
    }
    CompileMotion(ReadMotion(line));
}

namespace {

// True when reading the move's printed line gives each value back on its own: a letter or '%' in
// the count text, or printf's "inf" and "nan", would start fields of their own.
bool ReadsAsValues(const CanonicalMove& move)
{
    return CanonicalReader::IsOnePiece(move.count) && std::isfinite(move.fromX) && std::isfinite(move.fromY) && std::isfinite(move.x) && std::isfinite(move.y) &&
           std::isfinite(move.step);
}

} // namespace

// Fills a Motion directly instead of printing the move and reading it back. Both ways must give
// the same steps, so a change to ReadMotion may need its counterpart here.
void ProgramCompiler::CompileMove(const CanonicalMove& move, std::int32_t line)
{
    if (!ReadsAsValues(move)) {
        CompileStatement(PrintMove(move).View(), line);
        return;
    }
    if (overflowed_)
        return;
    currentLine_ = line;
    Motion m;
    m.line = line;
    m.a = LfReadBack(move.x);
    m.b = LfReadBack(move.y);
    m.hasA = m.hasB = true;
    if (move.kind == CanonicalMove::Kind::Rapid) {
        // H is in hundredths: 50 gives 0.5. Without H the 0 makes CompilePoint leave the step's
        // speed factor at 1.
        m.h = move.h ? static_cast<double>(*move.h) / 100 : 0.0;
        m.m = move.m80 ? 80 : 0;
    } else {
        m.g = 1;
        m.x = LfReadBack(move.fromX);
        m.y = LfReadBack(move.fromY);
        // A line is divided either by a count or by a spacing. Only the spacing form sets S, which
        // CompileMotion then keeps in the state.
        m.countForm = !move.count.empty();
        if (m.countForm)
            m.l = ParseInteger(move.count);
        else
            m.s = LfReadBack(move.step);
    }
    CompileMotion(m);
}

// Keeps the plate size in every mode, but works out an origin only in positioning mode 1. With a
// centre distance of 1000, X 400, 2000 pulses per turn and a lead of 10, the X origin is 600 *
// 2000 / 10 = 120000 pulses.
void ProgramCompiler::CompileStartPoint()
{
    const double x = reader_.Real('X');
    const double y = reader_.Real('Y');
    ProgramValues& values = context_.values;
    values.PlateSizeX = x;
    values.PlateSizeY = y;
    const MachineParams& params = context_.params;
    if (params.PositioningMode != 1)
        return;
    StartOrigin origin;
    origin.X = TruncToInt32((params.CentreDistX - x) * params.XPulsesPerRev / params.XScrewLead);
    origin.Y = TruncToInt32((params.CentreDistY - y) * params.YPulsesPerRev / params.YScrewLead);
    // The sum is made unsigned because signed overflow would be undefined behaviour.
    if (params.MachineKind == 1)
        origin.X = static_cast<std::int32_t>(static_cast<std::uint32_t>(origin.X) + static_cast<std::uint32_t>(params.LoadPointX));
    workOrigin_ = origin;
}

// Updates the current tool values, writes the tool table entry and appends a prompt step. A number
// out of range returns before any of this, so the following steps keep the previous tool.
void ProgramCompiler::CompileTool(std::int32_t line)
{
    const std::int32_t n = reader_.Integer('T');
    if (n < 0 || n > kMaxToolNumber) {
        context_.prompter.Show(Format("所在行号: 第%d行!\n模具号T%d超出范围(0-%d)!", line + 1, n, kMaxToolNumber),
                               "错误提示", MessageIcon::Error);
        return;
    }
    const double degrees = reader_.Real('A');
    // D, U and V are full sizes, while the table and the current values hold halves.
    double r = reader_.Real('D') / 2;
    double u = reader_.Real('U') / 2;
    double v = reader_.Real('V') / 2;
    const double a = degrees * kPi / 180;
    ProgramValues& values = context_.values;
    values.CurrentTool = n;
    values.CurrentToolAngle = a;

    // A nonzero D decides for a round tool even when U and V are given too. A line with neither D
    // nor both U and V leaves the shape as it was.
    if (r != 0) {
        values.CurrentToolShape = kRoundTool;
        values.MaxToolExtent = std::max(values.MaxToolExtent, r + 2);
    } else if (u != 0 && v != 0) {
        values.CurrentToolShape = kRectangularTool;
        values.MaxToolExtent = std::max({values.MaxToolExtent, u + 2, v + 2});
        // The radius of a rectangle is its half diagonal times the larger of |sin| and |cos| of
        // its angle. With halves 3 and 4 the half diagonal is 5, giving 5 at 0 degrees and about
        // 3.54 at 45.
        const double m = std::fabs(std::sin(a)) >= std::fabs(std::cos(a)) ? std::sin(a) : std::cos(a);
        r = std::fabs(std::hypot(u, v) * m);
    }
    const std::int32_t shape = values.CurrentToolShape;

    ToolTable& tools = context_.tools;
    if (static_cast<std::size_t>(n) < tools.size()) {
        if (shape == kRoundTool)
            u = v = r;
        tools[static_cast<std::size_t>(n)] = CTArray{n, shape, r, u, v, a};
    } else {
        // The table is indexed by tool number, so a gap is filled with copies: with one entry
        // present, T3 writes itself to indexes 1, 2 and 3. A later T1 or T2 replaces its own
        // entry.
        tools.resize(static_cast<std::size_t>(n) + 1, CTArray{n, shape, r, u, v, a});
    }

    values.ToolDrawR = r;
    values.ToolDrawU = u;
    values.ToolDrawV = v;
    values.CurrentToolAngle = a;
    values.MaxToolExtent = std::max({values.MaxToolExtent, r, u, v});

    CompiledProgram& program = context_.program;
    if (CPunchPoint* last = program.Last())
        last->StopAfter = 1;
    std::string prompt = shape == kRoundTool
        ? Format("请关闭钻床后,旋转到 T%d 模具, 圆形直径 %g！", n, 2 * r)
        : Format("请关闭钻床后,旋转到 T%d 模具, 型号为方形 %g*%g,转角%g度！", n, 2 * u, 2 * v, degrees);
    // The current tool was set above, so the prompt step already carries the new tool and angle.
    CPunchPoint step = MakeStep(line, Point{}, 0, 1, 1);
    step.Param = -1;
    // The step holds only a pointer to its text, so the prompt must be in the program's store
    // rather than in this local string.
    step.Kind = program.KeepPrompt(std::move(prompt));
    Append(step);
}

// Reads the same letters whatever the code is; CompileMotion decides which of them count. The has
// flags are needed because an A or B of 0 is a real end position and must differ from one not
// written.
ProgramCompiler::Motion ProgramCompiler::ReadMotion(std::int32_t line) const
{
    Motion m;
    m.line = line;
    m.x = reader_.Real('X');
    m.y = reader_.Real('Y');
    m.a = reader_.Real('A');
    m.b = reader_.Real('B');
    m.r = reader_.Real('R');
    m.s = reader_.Real('S');
    m.u = reader_.Real('U');
    m.v = reader_.Real('V');
    m.h = reader_.Real('H') / 100;
    m.l = reader_.Integer('L');
    m.g = reader_.Integer('G');
    m.m = reader_.Integer('M');
    m.p = reader_.Integer('P');
    m.k = reader_.Integer('K');
    m.i = reader_.Real('I');
    m.j = reader_.Real('J');
    m.countForm = reader_.Has('L');
    m.hasA = reader_.Has('A');
    m.hasB = reader_.Has('B');
    return m;
}

// M20, M21, M10 and M11 are handled first and end the line there, whatever its G. For the rest,
// the start and end are settled before the G code picks the handler. The Motion is taken by value
// because those ends are filled into it.
void ProgramCompiler::CompileMotion(Motion m)
{
    const std::int32_t line = m.line;
    CompilerState& state = context_.state;
    // A spacing stays in force until another line brings a nonzero S, so a line without S does not
    // clear it.
    if (m.s != 0)
        state.Step = m.s;
    switch (m.m) {
    case 20:
        CompileDividedOff(line);
        return;
    case 21:
        context_.values.DividedMode = 1;
        state.Carry = 0;
        return;
    case 10:
        CompileClamp(m, StepKind(kKindClampClose));
        return;
    case 11:
        CompileClamp(m, StepKind(kKindClampOpen));
        return;
    default:
        break;
    }

    // Only the return-to-start line comes without A and B: it ends at (0, 0).
    if (m.hasA) {
        // With A given, X is the start and A the end: X0 A50 runs from 0 to 50. Without A, X is
        // the end and the start is LastX. Y and B follow the same rule on their own.
        m.endX = m.a;
        m.startX = m.x;
    } else {
        m.endX = m.x;
        m.startX = state.LastX;
        state.LastX = m.endX;
    }
    if (m.hasB) {
        m.endY = m.b;
        m.startY = m.y;
    } else {
        m.endY = m.y;
        m.startY = state.LastY;
        state.LastY = m.endY;
    }

    switch (m.g) {
    case 0: CompilePoint(m); return;
    case 1: DrillLine(line, m.startX, m.startY, m.endX, m.endY, m.countForm, m.l); return;
    case 2: DrillArc(m); return;
    case 4: CompileDwell(m); return;
    case 5: CompileReposition(m); return;
    case 6: CompileActionAtEnd(m, StepKind(kKindOutputOn)); return;
    case 7: CompileActionAtEnd(m, StepKind(kKindOutputOff)); return;
    case 8: CompileActionAtEnd(m, StepKind(kKindWaitInputOn)); return;
    case 9: CompileActionAtEnd(m, StepKind(kKindWaitInputOff)); return;
    case 12: PunchSquareHole(m); return;
    case 25: CompileActionAtEnd(m, StepKind(kKindReturnToStart)); return;
    case 92: CompileSetCoordinates(m); return;
    case 60: case 61: case 62: case 63: case 64: case 65: {
        // The order must match the codes, since G60 is index 0 and G63 is index 3, the triangle.
        constexpr MatrixType kTypes[] = {MatrixType::Grid, MatrixType::FewerOdd, MatrixType::MoreOdd,
                                         MatrixType::Triangle, MatrixType::ShiftOne, MatrixType::ShiftOther};
        GenerateMatrix(kTypes[m.g - 60], m.x, m.y, m.u, m.v, m.l, m.k, m.a, m.b, m.r, line, m.i, m.j);
        return;
    }
    default:
        return;  // arcs come as G02 only; G03 and unknown codes make nothing
    }
}

// With steps already present only the mode changes. An empty program also gets an undrilled point
// at (0, 0) as its first step.
void ProgramCompiler::CompileDividedOff(std::int32_t line)
{
    context_.values.DividedMode = 0;
    if (context_.program.Empty())
        Append(MakeStep(line, Point{}, 0, 1, 1));
}

// Clamps work without a move, so the step takes the position of the last step, or (0, 0) when
// there is none.
void ProgramCompiler::CompileClamp(const Motion& m, StepKind kind)
{
    const CPunchPoint* last = context_.program.Last();
    const Point at = last != nullptr ? Point{last->X, last->Y} : Point{};
    CPunchPoint step = MakeStep(m.line, at, 1, 1, 1);
    // FinishProgram counts steps with Drill 1 as holes and may chain the one before into them, so
    // a clamp step must not keep it.
    step.Drill = 0;
    step.Kind = kind;
    Append(step);
}

void ProgramCompiler::CompilePoint(const Motion& m)
{
    // Cleared before the merge test, so that a move which adds no step resets it too.
    context_.state.Carry = 0;
    const Point at = ToPulses(m.endX, m.endY);
    CPunchPoint* last = context_.program.Last();
    // A move to where the last ordinary point already is adds no step. M80 turns that point into a
    // hole, while a move without M80 leaves an existing hole as it is. After an action step at the
    // same place a new step is made.
    if (last != nullptr && LastIsAt(at) && last->Kind.Empty()) {
        if (m.m == 80)
            last->Drill = 1;
        return;
    }
    if (last != nullptr && !LastIsAt(at)) {
        // The drill runs on only between two holes closer than MaxChainStep; at exactly that
        // distance it stops.
        const bool chained = DistanceMm(*last, at) < context_.params.MaxChainStep && m.m == 80 && last->Drill == 1;
        last->StopAfter = chained ? 0 : 1;
    }
    CPunchPoint step = MakeStep(m.line, at, 0, 1, 1);
    if (m.m == 80)
        step.Drill = 1;
    if (m.h != 0)
        step.SpeedFactor = m.h;
    Append(step);
}

// A P of 0 becomes -1, the value that marks a stop instead of a timed wait.
void ProgramCompiler::CompileDwell(const Motion& m)
{
    if (CPunchPoint* step = MakeAtEnd(m))
        step->Param = m.p != 0 ? m.p : -1;
}

// U takes precedence: V is used only when U is practically zero, and with neither the line makes
// no step. The current values hold just the latest repositioning, so the step carries its own axis
// and distance.
void ProgramCompiler::CompileReposition(const Motion& m)
{
    const bool alongX = std::fabs(m.u) > 0.000001;
    // Written as a negated comparison so that a V that is not a number is refused as well.
    if (!alongX && !(std::fabs(m.v) > 0.000001)) {
        context_.prompter.Show("二次定位指令错误! ");
        return;
    }
    const MachineParams& params = context_.params;
    ProgramValues& values = context_.values;
    // With 2000 pulses per turn and a lead of 10, U 50 gives 10000 pulses. A negative U keeps its
    // sign, as only the test above uses the absolute value.
    values.RepositionX = alongX ? TruncToInt32(params.XPulsesPerRev * m.u / params.XScrewLead) : 0;
    values.RepositionY = alongX ? 0 : TruncToInt32(params.YPulsesPerRev * m.v / params.YScrewLead);
    if (CPunchPoint* step = MakeAtEnd(m)) {
        step->Kind = StepKind(kKindReposition);
        step->Axis = alongX ? kRepositionAlongX : kRepositionAlongY;
        step->Param = alongX ? values.RepositionX : values.RepositionY;
    }
}

void ProgramCompiler::CompileActionAtEnd(const Motion& m, StepKind kind)
{
    if (CPunchPoint* step = MakeAtEnd(m)) {
        step->Param = m.p;
        step->Kind = kind;
    }
}

// Makes two steps at one place: the action itself, with DoneMark 0, and an ordinary point after
// it. A hole can merge into that second point, which it could not do with the action step.
void ProgramCompiler::CompileSetCoordinates(const Motion& m)
{
    const Point at = ToPulses(m.x, m.y);
    CPunchPoint set = MakeStep(m.line, at, 0, 1, 0);
    set.Kind = StepKind(kKindSetCoordinates);
    if (Append(set) != nullptr)
        Append(MakeStep(m.line, at, 0, 1, 1));
}

// Runs over the complete list and sets StopAfter anew for each step but the last, replacing what
// was set while compiling. With a chain step of 5 mm, holes at 0, 4 and 12 mm give 0 for the first
// and 1 for the second.
std::int32_t ProgramCompiler::FinishProgram()
{
    std::span<CPunchPoint> steps = context_.program.Steps();
    std::int32_t holes = 0;
    for (const CPunchPoint& step : steps)
        holes += step.Drill == 1 ? 1 : 0;
    const double chainStep = context_.params.MaxChainStep;
    // Written as i + 1 < size because size - 1 would wrap to a huge number for an empty list.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        CPunchPoint& step = steps[i];
        const CPunchPoint& next = steps[i + 1];
        const bool chained = step.Drill == 1 && next.Drill == 1 && step.Kind.Empty()
            && DistanceMm(step, Point{next.X, next.Y}) < chainStep;
        step.StopAfter = chained ? 0 : 1;
    }
    return holes;
}

// The tool and angle are those current at the time of the call, so a tool change must update the
// values before it makes its step.
CPunchPoint ProgramCompiler::MakeStep(std::int32_t line, Point at, int drill, int stopAfter, int doneMark) const
{
    CPunchPoint step;
    step.Line = line;
    step.X = at.x;
    step.Y = at.y;
    step.Drill = static_cast<std::int8_t>(drill);
    step.StopAfter = static_cast<std::int8_t>(stopAfter);
    step.DoneMark = static_cast<std::int8_t>(doneMark);
    step.Tool = context_.values.CurrentTool;
    step.ToolAngle = context_.values.CurrentToolAngle;
    return step;
}

// Returns nullptr when the program is refused, so callers must test before writing to the step.
// The pointer holds only until the next append, which may move the storage.
CPunchPoint* ProgramCompiler::Append(const CPunchPoint& step)
{
    if (overflowed_)
        return nullptr;
    if (context_.program.Size() >= maxSteps_) {
        ReportOverflow(step.Line);
        return nullptr;
    }
    return &context_.program.Append(step);
}

CPunchPoint* ProgramCompiler::MakeHole(std::int32_t line, Point at) { return Append(MakeStep(line, at, 1, 1, 1)); }

// ToPulses runs first and may refuse the program for an end out of range; Append then returns
// nullptr, so one test in the caller covers both failures.
CPunchPoint* ProgramCompiler::MakeAtEnd(const Motion& m)
{
    return Append(MakeStep(m.line, ToPulses(m.endX, m.endY), 0, 1, 1));
}

// Turning the point already there into a hole avoids a second step at the same place. Only the
// last step is compared, so returning to an earlier hole makes a new one.
void ProgramCompiler::HoleOrMark(std::int32_t line, Point at)
{
    if (LastIsOrdinaryPointAt(at))
        MarkLast();
    else
        MakeHole(line, at);
}

bool ProgramCompiler::Expect(std::int64_t more, std::int32_t line) { return Expect(more, line, more); }

// Checks a pattern's size before its first step is made, so one that cannot fit is refused whole.
// `more` is held against the room left and `made` sizes the reservation. With a limit of 1000 and
// 990 steps present, 10 pass and 11 are refused.
bool ProgramCompiler::Expect(std::int64_t more, std::int32_t line, std::int64_t made)
{
    if (overflowed_)
        return false;
    const auto room = static_cast<std::int64_t>(maxSteps_) - static_cast<std::int64_t>(context_.program.Size());
    if (more > room) {
        ReportOverflow(line);
        return false;
    }
    if (made > 0)
        context_.program.ReserveMore(static_cast<std::size_t>(made));
    return true;
}

// Both callers test overflowed_ first, so the message appears once per program. Line numbers start
// at 0 here, hence the + 1 in the text.
void ProgramCompiler::ReportOverflow(std::int32_t line)
{
    overflowed_ = true;
    context_.prompter.Show(Format("所在行号: 第%d行!\n加工步骤超过%zu个,程序太大,不能加工!", line + 1, maxSteps_),
                           "错误提示", MessageIcon::Error);
}

// Both axes must fit 32 bits. If one does not, the program is refused and a clamped point is
// returned just so that the caller has a value; Append no longer stores it.
ProgramCompiler::Point ProgramCompiler::ToPulses(double xMm, double yMm)
{
    const MachineParams& params = context_.params;
    const double x = ExactPulses(params.XPulsesPerRev, params.XScrewLead, xMm);
    const double y = ExactPulses(params.YPulsesPerRev, params.YScrewLead, yMm);
    const std::optional<std::int32_t> inX = PulsesInRange(x);
    const std::optional<std::int32_t> inY = PulsesInRange(y);
    if (inX && inY)
        return Point{*inX, *inY};
    RefuseCoordinateOutOfRange();
    return Point{SaturatedPulses(x), SaturatedPulses(y)};
}

// A clamped coordinate would drill somewhere the program never said (two holes 60,000 mm apart
// would meet at the limit), so the program is refused like one past the step limit.
void ProgramCompiler::RefuseCoordinateOutOfRange()
{
    // Later points of the same pattern may be out of range too; the message is shown for the first
    // one only.
    if (overflowed_)
        return;
    overflowed_ = true;
    context_.prompter.Show(Format("所在行号: 第%d行!\n坐标超出范围,不能加工!", currentLine_ + 1), "错误提示",
                           MessageIcon::Error);
}

// Each axis is turned into mm by its own lead and pulses per turn before the two are combined. At
// 2000 pulses per turn and a lead of 10, 600 and 800 pulses are 3 and 4 mm, so 5 mm apart.
double ProgramCompiler::DistanceMm(const CPunchPoint& from, Point to) const
{
    const MachineParams& params = context_.params;
    // The difference of two 32-bit positions can exceed 32 bits, so it is taken in 64.
    const auto dx = static_cast<double>(std::llabs(static_cast<std::int64_t>(to.x) - from.X));
    const auto dy = static_cast<double>(std::llabs(static_cast<std::int64_t>(to.y) - from.Y));
    return std::hypot(dx * params.XScrewLead / params.XPulsesPerRev, dy * params.YScrewLead / params.YPulsesPerRev);
}

// Compares whole pulses, so coordinates that differ by less than a pulse can count as the same
// place. An empty program gives false.
bool ProgramCompiler::LastIsAt(Point at) const
{
    const CPunchPoint* last = context_.program.Last();
    return last != nullptr && last->X == at.x && last->Y == at.y;
}

// Only an ordinary point takes a hole: the executor acts on an output, wait, clamp or
// repositioning step without ever drilling there, so a hole merged into one would be counted and
// never drilled.
bool ProgramCompiler::LastIsOrdinaryPointAt(Point at) const
{
    // LastIsAt must come first: it is false for an empty program, which keeps the null Last() from
    // being dereferenced.
    return LastIsAt(at) && context_.program.Last()->Kind.Empty();
}

} // namespace vantor
