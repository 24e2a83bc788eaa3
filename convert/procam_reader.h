// The reading pass of the CAM-code (ProCAM) converter: one record of numbers per source line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vantor {

// The values of one source line; a letter without a value on the line reads 0.
struct ProCamRecord {
    double G = 0.0;  // the integer value of the G text
    double I = 0.0;
    double J = 0.0;
    double K = 0.0;
    double M = 0.0;
    double P = 0.0;
    double Q = 0.0;
    double R = 0.0;
    double T = 0.0;
    double X = 0.0;
    double Y = 0.0;
    int Comment = 0;  // 1 when the line holds an opening parenthesis
    int Count = 0;    // how many of G, X, Y, I, J, K, P, Q, M, T, R have a value; 0 on a comment

    friend bool operator==(const ProCamRecord&, const ProCamRecord&) = default;
};

// Lines past this many are not read.
inline constexpr std::size_t kProCamRecordCapacity = 100000;

struct ProCamSource {
    std::vector<ProCamRecord> records;  // one per line, in line order, up to the capacity
    // The number of the first line past the capacity that holds more than blanks; 0 when none.
    std::size_t firstLineBeyond = 0;
};

ProCamSource ReadProCamSource(std::string_view code);

// One record per line of `code`, in line order, up to the capacity.
std::vector<ProCamRecord> ReadProCamRecords(std::string_view code);

// The record of a single line (without its line end).
ProCamRecord ReadProCamLine(std::string_view line);

} // namespace vantor
