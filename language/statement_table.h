// The accepted statements of the program being loaded, each with the line number it came from.
#pragma once

#include "language/huge_page_allocator.h"
#include "language/parsed_statement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantor {

// Rows are kept packed: all field texts of the table in one buffer, and of each row only the
// fields it gave (a statement gives three or four of its nineteen), so that a full table of
// 100,000 rows costs a few megabytes rather than sixty.
class StatementTable {
public:
    static constexpr std::size_t kCapacity = 100000;

    // False, and nothing stored, when the table already holds kCapacity rows.
    bool Append(const ParsedStatement& statement, std::int32_t lineNumber);
    void Clear();
    // Room for `rows` rows (at most the capacity) and `textBytes` bytes of field text, so that
    // filling the table never moves it.
    void Reserve(std::size_t rows, std::size_t textBytes = 0);

    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    bool Full() const { return rows_.size() >= kCapacity; }
    // The view stays valid until the next Append or Clear.
    StatementView Row(std::size_t index) const;
    // Row(index).Code alone, for the passes that look at every row's code.
    std::string_view Code(std::size_t index) const;
    std::int32_t LineNumber(std::size_t index) const { return lineNumbers_[index]; }

    // The first O row of each subprogram number (compared as text, so O010 is not O10); the keys
    // view the table and stay valid until the next Append or Clear.
    std::unordered_map<std::string_view, std::size_t> SubprogramRows() const;

private:
    struct PackedRow {
        std::size_t start;         // of the row's first field in texts_
        std::uint32_t given;       // bit k set: field k (in declared order) is not empty
        std::uint32_t firstEnd;    // index in ends_ of the end of the row's first given field
    };

    template <typename T>
    using Buffer = std::vector<T, HugePageAllocator<T>>;

    std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>> texts_;
    Buffer<PackedRow> rows_;
    Buffer<std::uint32_t> ends_;  // of each given field's text, from its row's start
    Buffer<std::int32_t> lineNumbers_;
};

} // namespace vantor
