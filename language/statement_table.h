// The accepted statements of the program being loaded, each with the line number it came from.
#pragma once

#include "language/parsed_statement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantor {

class StatementTable {
public:
    static constexpr std::size_t kCapacity = 100000;

    // False, and nothing stored, when the table already holds kCapacity rows.
    bool Append(ParsedStatement statement, std::int32_t lineNumber);
    void Clear();

    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    bool Full() const { return rows_.size() >= kCapacity; }
    const ParsedStatement& Row(std::size_t index) const { return rows_[index]; }
    std::int32_t LineNumber(std::size_t index) const { return lineNumbers_[index]; }

    // The first O row of each subprogram number (compared as text, so O010 is not O10).
    std::unordered_map<std::string, std::size_t> SubprogramRows() const;

private:
    std::vector<ParsedStatement> rows_;
    std::vector<std::int32_t> lineNumbers_;
};

} // namespace vantor
