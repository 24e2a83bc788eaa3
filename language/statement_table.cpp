// The accepted statements of the program being loaded, each with the line number it came from.
#include "language/statement_table.h"

namespace vantor {

bool StatementTable::Append(ParsedStatement statement, std::int32_t lineNumber)
{
    if (Full()) {
        return false;
    }
    rows_.push_back(std::move(statement));
    lineNumbers_.push_back(lineNumber);
    return true;
}

void StatementTable::Clear()
{
    rows_.clear();
    lineNumbers_.clear();
}

std::unordered_map<std::string, std::size_t> StatementTable::SubprogramRows() const
{
    std::unordered_map<std::string, std::size_t> rows;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Code == "O") {
            rows.try_emplace(rows_[i].O, i);
        }
    }
    return rows;
}

} // namespace vantor
