// Whether a run did to the plate what the program says, and left the machine as it should.
#pragma once

#include "language/compiled_program.h"
#include "machine/io_functions.h"
#include "sim/plate_model.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

struct PlatePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto operator<=>(const PlatePoint&) const = default;
};

// Where the program drills: every step that drills a hole, at its X and Y (the plate frame).
std::vector<PlatePoint> ProgrammedHoles(const CompiledProgram& steps);

// The holes of the trace against the program's, as multisets: a hole drilled where the program
// has none is misplaced, a second one where it has one is doubled, a programmed hole never
// drilled is missing. Every drag and slip counts against the plate.
struct PlateVerdict {
    std::size_t programmed = 0;
    std::size_t drilled = 0;
    std::vector<PlatePoint> missing;
    std::vector<PlatePoint> doubled;
    std::vector<PlatePoint> misplaced;
    std::size_t drags = 0;
    std::size_t slips = 0;
    bool Good() const { return missing.empty() && doubled.empty() && misplaced.empty() && drags == 0 && slips == 0; }
};

PlateVerdict JudgePlate(const std::vector<PlatePoint>& programmed, const std::vector<PlateEvent>& trace);

// The documented end state of a run: every drill valve, the feed interrupt, the drilling signal,
// the hold-down and the machining, pause and material-alarm lamps off, and the bit above the
// plate surface. The clamps, the drill-start and single-drilling signals and the programs' own
// outputs are left as the program and the operator left them.
struct EndState {
    std::vector<OutputFunction> leftOn;
    double bitHeightMm = 0;
    bool Good() const { return leftOn.empty() && bitHeightMm > 0; }
};

// The outputs of the end state that must be off, in the order they are reported.
const std::vector<OutputFunction>& OutputsOffAtTheEnd();

// The output's name in the code (its enumerator), for the summary.
std::string_view OutputName(OutputFunction function);

// One line for the summary: what is wrong with the plate, or that it is as programmed.
std::string DescribePlate(const PlateVerdict& verdict);
std::string DescribeEndState(const EndState& state);

} // namespace vantor::cli
