// The plate's trace as vantor-cli run writes it: one record a line, fields separated by TAB.
#pragma once

#include "sim/plate_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::cli {

// HOLE<TAB>x<TAB>y, DRAG<TAB>x<TAB>y<TAB>depth, SLIP<TAB>dx<TAB>dy: plate positions and slips in
// whole pulses (rounded), depths in millimetres with three decimals.
std::string TraceRecord(const PlateEvent& event);
// END<TAB>output word<TAB>bit height: the output terminals as four hex digits, the bit's height
// above the plate surface in millimetres with three decimals.
std::string EndRecord(std::uint32_t outputWord, double bitHeightMm);

// Writes every record and the end record, each followed by a line feed; false when the file
// could not be written.
bool WriteTrace(const std::string& path, const std::vector<PlateEvent>& events, std::uint32_t outputWord,
                double bitHeightMm);

} // namespace vantor::cli
