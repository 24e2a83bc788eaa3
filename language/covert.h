// The load's statement stages: normaliser, statement parser, structure check and expansion.
#pragma once

#include "language/canonical_text.h"
#include "language/parsed_statement.h"
#include "language/program_text.h"
#include "language/statement_table.h"
#include "platform/prompter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// Bounds that keep an expansion finite in time and memory whatever the loop and call counts.
struct ExpansionLimits {
    // About 120 bytes a line: the default keeps a refused expansion under a quarter of a gigabyte.
    std::size_t maxCanonicalLines = 2'000'000;
    // Statements that write no line (G78/G79, S, G90/G91, M98/M99) still cost time; counts cut
    // to 32 bits can be negative and would otherwise loop for ever.
    std::uint64_t maxExecutedStatements = 50'000'000;
};

struct StructureVerdict {
    bool passed = false;
    std::string text;  // "OK" when passed; the operator's message otherwise (empty for no statements)
};

// Where the expansion writes its canonical lines, one at a time.
class CanonicalLineSink {
public:
    virtual ~CanonicalLineSink() = default;
    // `text` is valid during the call only; `line` is the source line the statement came from.
    virtual void Write(std::string_view text, std::int32_t line) = 0;
    // A rapid move or a drilling line; a sink that keeps texts takes the move's printed line.
    virtual void WriteMove(const CanonicalMove& move, std::int32_t line) { Write(PrintMove(move).View(), line); }
};

class CCovert {
public:
    // Keeps only the characters that can belong to a statement; never fails.
    static std::string NormaliseLine(std::string_view line);
    // The same into `out`, whose storage is reused from line to line.
    static void NormaliseLine(std::string_view line, std::string& out);

    // "OK" (statement read into `statement`), "SPACELINE" (nothing on the line) or the message.
    static std::string ParseStatement(std::string_view line, ParsedStatement& statement);
    // The same with `upper` as the buffer of the upper-cased line, reused from line to line.
    static std::string ParseStatement(std::string_view line, ParsedStatement& statement, std::string& upper);

    static StructureVerdict VerifyStructure(const StatementTable& table);
    // "OK" or the first error's message for rows 0 to n - 1.
    static std::string CheckStructure(const StatementTable& table, std::size_t n);

    // 1: every executed statement written to `lines`; 0: refused, the operator has been told.
    static int ExpandProgram(const StatementTable& table, LineList& lines, Prompter& prompter,
                             const ExpansionLimits& limits = {});
    // The same, each line handed to `sink` as it is written instead of kept.
    static int ExpandProgram(const StatementTable& table, CanonicalLineSink& sink, Prompter& prompter,
                             const ExpansionLimits& limits = {});
};

} // namespace vantor
