// The plate's trace as vantor-cli run writes it.
#include "cli/run_trace.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace vantor::cli {

// Turns plate events into tab-separated text lines and writes them to a file, closed by one END
// line with the output word and bit height. WriteTrace formats the events through TraceRecord in
// the order given, then appends EndRecord, so a trace without events is a single END line.
std::string TraceRecord(const PlateEvent& event)
{
    char text[128];
    const long long x = std::llround(event.x);
    const long long y = std::llround(event.y);
    switch (event.kind) {
    case PlateEvent::Kind::Hole:
        std::snprintf(text, sizeof text, "HOLE\t%lld\t%lld", x, y);
        break;
    case PlateEvent::Kind::Drag:
        std::snprintf(text, sizeof text, "DRAG\t%lld\t%lld\t%.3f", x, y, event.depthMm);
        break;
    case PlateEvent::Kind::Slip:
        std::snprintf(text, sizeof text, "SLIP\t%lld\t%lld", x, y);
        break;
    }
    return text;
}

std::string EndRecord(std::uint32_t outputWord, double bitHeightMm)
{
    char text[64];
    std::snprintf(text, sizeof text, "END\t%04x\t%.3f", outputWord, bitHeightMm);
    return text;
}

bool WriteTrace(const std::string& path, const std::vector<PlateEvent>& events, std::uint32_t outputWord,
                double bitHeightMm)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const PlateEvent& event : events)
        file << TraceRecord(event) << '\n';
    file << EndRecord(outputWord, bitHeightMm) << '\n';
    // Closing flushes the buffered text, so a write that fails only then still shows in fail(). A
    // failed open sets the same flag.
    file.close();
    return !file.fail();
}

} // namespace vantor::cli
