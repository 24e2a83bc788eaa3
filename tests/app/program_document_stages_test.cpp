// A plain load, which streams the stages into each other, against a load that runs them one by one.
#include "app/program_document.h"

#include "offline_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The flag is set in the constructor body because doc belongs to the base class, and a derived
// class cannot name a base's member in its initialiser list. With true the stages run one after
// another and their results are kept.
struct Loaded : OfflineDocument {
    explicit Loaded(bool keepStages) { doc.KeepStageResults = keepStages; }
};

// Everything a load leaves for the operator and the machine, one item a line.
std::vector<std::string> Outcome(const Loaded& l)
{
    std::vector<std::string> out;
    // Reused for each formatted item. snprintf cuts a longer text at 255 characters instead of
    // writing past the end.
    char line[256];
    // Boxes are listed in the order shown, so two loads that report the same problems in a
    // different order count as different.
    for (const RecordedMessage& box : l.prompter.Messages())
        out.push_back("box " + box.text + " | " + box.caption + " | " + std::to_string(static_cast<int>(box.icon)));
    for (const CPunchPoint& s : l.doc.Program.Steps()) {
        // %.9g compares nine significant digits, which tells apart any two float values but not
        // every pair of doubles. The temporary string made from Kind lives until the whole call
        // ends, so its c_str() stays valid while snprintf reads it.
        std::snprintf(line, sizeof line, "step %d %d %d %d %d %d %d %d %d %s %.9g %.9g", s.Line, s.X, s.Y, s.Param,
                      s.Tool, s.Drill, s.StopAfter, s.DoneMark, s.Axis, std::string(s.Kind.Text()).c_str(),
                      s.ToolAngle, s.SpeedFactor);
        out.emplace_back(line);
    }
    for (const CTArray& t : l.doc.Tools) {
        std::snprintf(line, sizeof line, "tool %d %d %.9g %.9g %.9g %.9g", t.Number, t.m_MTye, t.Radius, t.HalfU,
                      t.HalfV, t.Angle);
        out.emplace_back(line);
    }
    const ProgramValues& v = l.doc.Values;
    std::snprintf(line, sizeof line, "values %d %.9g %.9g %.9g %d %d %.9g %.9g", v.CurrentTool, v.CurrentToolAngle,
                  v.MaxToolExtent, v.ToolDrawR, v.RepositionX, v.RepositionY, v.PlateSizeX, v.PlateSizeY);
    out.emplace_back(line);
    // What the compiler is left with counts as part of the outcome: Step, for one, survives into
    // the next program, so a difference here could stay hidden until a later load.
    std::snprintf(line, sizeof line, "compiler %.9g %.9g %.9g %.9g", l.doc.Compiler.Step, l.doc.Compiler.Carry,
                  l.doc.Compiler.LastX, l.doc.Compiler.LastY);
    out.emplace_back(line);
    const MachineState& m = l.machine.State;
    out.push_back("holes " + std::to_string(m.TotalHoles.load()) + " origin " + std::to_string(m.WorkOriginX) + " " +
                  std::to_string(m.WorkOriginY) + " fit " + std::to_string(l.doc.FitViewRequest) + " syntax " +
                  std::to_string(l.doc.SyntaxPassed));
    return out;
}

// Each program is loaded twice, once each way, and the two outcomes must be equal line by line.
// The rows that refuse or stop part-way matter most, because a streamed load has already passed
// lines on when a later one fails.
TEST(ProgramDocumentStages, StreamedLoadEndsAsTheStageByStageLoad)
{
    const struct {
        std::string name;
        std::string program;
        std::size_t boxes;  // shown by either load, so that each case reaches what it is about
        // The last three members have defaults, so a row lists them only when it needs to. To
        // reach a later one, the row has to repeat the defaults before it, as the automatic
        // positioning row does.
        std::size_t maxCanonicalLines = 2'000'000;
        // The row with a limit of 3 goes past it on its second line: the point at 0 and the line
        // with L4 make four steps, the first being shared.
        std::size_t maxSteps = kDefaultMaxSteps;
        int positioningMode = 0;
    } cases[] = {
        {"tools, points and lines", "T2D8\nG00X10Y10M80\nG01X40Y10L4\nT3D6\nG01X40Y60L3\nM02\n", 0},
        {"loops, calls, arcs and a matrix",
         "%X300Y200\nG00X10Y10\nG78\nG91\nG00X5Y0\nG90\nG79L3\nM98P10L2\nG02I10A90L4\nM60U5V5L3K2\nM02\n"
         "O10\nG01X50Y50L2\nM99\n",
         0},
        {"a compile box, then the expansion refused", "T2 D8\nT99999 D5\nG00X1Y1\nG00X2Y2\nG00X3Y3\n", 1, 3},
        {"a refused coordinate, then an arc refused", "G00X30000000Y0\nG00X0Y0\nG02I10X5Y5L2\nG00X1Y1\n", 1},
        {"compile boxes that stay", "T99999 D5\nT1 D20\nG00X0Y0\nM12U10V10A0B0\nG01X30Y0L4\n", 2},
        {"a refused coordinate that stays", "G00X30000000Y0\nG00X0Y0\nG01X30Y0L4\n", 1},
        {"past the step limit", "G00X0Y0\nG01X30Y0L4\nG01X60Y0L4\n", 1, 2'000'000, 3},
        {"a syntax error after good lines", "G00X10Y10M80\nG01X20Y10L2\nG00 X1 X2\nG00X30Y10M80\n", 1},
        {"the structure refused", "G00X10Y10\nG79L2\n", 1},
        {"no statements", "\n法兰盘\n", 0},
        {"the start point under automatic positioning", "%X300Y200\nG00X10Y10\nG01X20Y10L2\n", 0, 2'000'000,
         kDefaultMaxSteps, 1},
        {"relative sums that print rounded, steps and counts",
         "G91\nG00X0.1Y0.2H150\nG01X0.2Y0.1S0.3333333\nG01X0.0000005Y-0.0000015L3\nS2.0000005\nG01X10Y0\n"
         "G78\nG01X0.7Y0.7L2\nG79L5\nG90\nG00X-0Y-0\nM02\n",
         0},
    };
    for (const auto& c : cases) {
        Loaded streamed(false);
        Loaded staged(true);
        for (Loaded* l : {&streamed, &staged}) {
            // All limits and the positioning mode go in before Load, which works with them while
            // it runs, and both documents get the same ones.
            l->doc.Expansion.maxCanonicalLines = c.maxCanonicalLines;
            l->doc.MaxSteps = c.maxSteps;
            l->machine.Params.PositioningMode = c.positioningMode;
            l->doc.Load(c.program, std::nullopt);
        }
        EXPECT_EQ(Outcome(streamed), Outcome(staged)) << c.name;
        // Counting the boxes of one load is enough, since the outcomes compared above contain the
        // boxes of both.
        EXPECT_EQ(streamed.prompter.Messages().size(), c.boxes) << c.name;
    }
}

TEST(ProgramDocumentStages, StreamedLoadOfEverySampleEndsAsTheStageByStageLoad)
{
    namespace fs = std::filesystem;
    // The build has to define VANTOR_SOURCE_DIR as the top of the source tree. The folder names
    // below are relative to it.
    const fs::path source = VANTOR_SOURCE_DIR;
    std::size_t loaded = 0;
    for (const char* folder : {"examples", "tests/cli/programs", "tests/hal/programs", "tests/scribe/programs"}) {
        // Looks at the folder itself and not into subfolders. A missing folder makes this
        // constructor throw, which fails the test.
        for (const fs::directory_entry& entry : fs::directory_iterator(source / folder)) {
            if (entry.path().extension() != ".cnc")
                continue;
            // Binary mode hands the loader the bytes as stored, line ends included.
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            Loaded streamed(false);
            Loaded staged(true);
            for (Loaded* l : {&streamed, &staged})
                l->doc.Load(text.str(), std::nullopt);
            EXPECT_EQ(Outcome(streamed), Outcome(staged)) << entry.path();
            ++loaded;
        }
    }
    // Guards against a test that passes because it compared nothing. It is a lower bound, so
    // samples can be added without touching it.
    EXPECT_GE(loaded, 20u) << "the samples were not found under " << source;
}

TEST(ProgramDocumentStages, OnlyTheStageByStageLoadKeepsTheCanonicalLines)
{
    Loaded streamed(false);
    Loaded staged(true);
    for (Loaded* l : {&streamed, &staged})
        l->doc.Load("T2D8\nG00X10Y10M80\nG01X40Y10L4\nM02\n", std::nullopt);
    EXPECT_TRUE(streamed.doc.CanonicalLines.empty());
    // Stops here on a wrong size, because the next check indexes the list.
    ASSERT_EQ(staged.doc.CanonicalLines.size(), 3u);
    // The canonical form writes the coordinates with six decimals under A and B: X10Y10 becomes
    // A10.000000B10.000000, while M80 stays as it is.
    EXPECT_EQ(staged.doc.CanonicalLines[1].Text, "G00A10.000000B10.000000M80");
    EXPECT_EQ(streamed.doc.Program.Size(), staged.doc.Program.Size());
}

} // namespace
} // namespace vantor
