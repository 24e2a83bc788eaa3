// The accepted statements of the program being loaded, each with the line number it came from.
#include "language/statement_table.h"

#include <algorithm>
#include <bit>

namespace vantor {

namespace {

// The fields in declared order, as ForEachField visits them.
template <typename Text>
constexpr Text StatementFields<Text>::*kFields[kStatementFieldCount] = {
    &StatementFields<Text>::A, &StatementFields<Text>::B, &StatementFields<Text>::Code, &StatementFields<Text>::D,
    &StatementFields<Text>::H, &StatementFields<Text>::I, &StatementFields<Text>::J, &StatementFields<Text>::K,
    &StatementFields<Text>::L, &StatementFields<Text>::O, &StatementFields<Text>::P, &StatementFields<Text>::R,
    &StatementFields<Text>::T, &StatementFields<Text>::U, &StatementFields<Text>::V, &StatementFields<Text>::X,
    &StatementFields<Text>::Y, &StatementFields<Text>::M80, &StatementFields<Text>::S};

} // namespace

bool StatementTable::Append(const ParsedStatement& statement, std::int32_t lineNumber)
{
    if (Full()) {
        return false;
    }
    // The row's texts are sized first and copied in one go: this runs for every statement.
    std::size_t total = 0;
    for (const auto field : kFields<std::string>) {
        total += (statement.*field).size();
    }
    PackedRow row{texts_.size(), 0, static_cast<std::uint32_t>(ends_.size())};
    texts_.resize(row.start + total);
    char* const out = texts_.data() + row.start;
    std::uint32_t end = 0;
    for (int k = 0; k < kStatementFieldCount; ++k) {
        const std::string& text = statement.*kFields<std::string>[k];
        if (!text.empty()) {
            text.copy(out + end, text.size());
            end += static_cast<std::uint32_t>(text.size());
            row.given |= 1u << k;
            ends_.push_back(end);
        }
    }
    rows_.push_back(row);
    lineNumbers_.push_back(lineNumber);
    return true;
}

void StatementTable::Clear()
{
    texts_.clear();
    rows_.clear();
    ends_.clear();
    lineNumbers_.clear();
}

void StatementTable::Reserve(std::size_t rows, std::size_t textBytes)
{
    texts_.reserve(textBytes);
    rows = std::min(rows, kCapacity);
    rows_.reserve(rows);
    lineNumbers_.reserve(rows);
    // Most statements give a code and two or three values.
    ends_.reserve(4 * rows);
}

StatementView StatementTable::Row(std::size_t index) const
{
    const PackedRow& row = rows_[index];
    const char* base = texts_.data() + row.start;
    const std::string_view none(base, 0);
    StatementView view{none, none, none, none, none, none, none, none, none, none,
                       none, none, none, none, none, none, none, none, none};
    const std::uint32_t* end = ends_.data() + row.firstEnd;
    std::uint32_t begin = 0;
    for (std::uint32_t given = row.given; given != 0; given &= given - 1) {
        view.*kFields<std::string_view>[std::countr_zero(given)] = std::string_view(base + begin, *end - begin);
        begin = *end++;
    }
    return view;
}

std::string_view StatementTable::Code(std::size_t index) const
{
    // Code is the third field in declared order (after A and B).
    constexpr std::uint32_t kCodeBit = 1u << 2;
    const PackedRow& row = rows_[index];
    const char* base = texts_.data() + row.start;
    if ((row.given & kCodeBit) == 0) {
        return std::string_view(base, 0);
    }
    // The fields given before Code: A (bit 0) and B (bit 1).
    const std::uint32_t before = (row.given & 1u) + ((row.given >> 1) & 1u);
    const std::uint32_t* end = ends_.data() + row.firstEnd + before;
    const std::uint32_t begin = before == 0 ? 0 : end[-1];
    return std::string_view(base + begin, *end - begin);
}

std::unordered_map<std::string_view, std::size_t> StatementTable::SubprogramRows() const
{
    std::unordered_map<std::string_view, std::size_t> rows;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (Code(i) == "O") {
            rows.try_emplace(Row(i).O, i);
        }
    }
    return rows;
}

} // namespace vantor
