// The load pipeline's statement stages: parse every checked line, check the structure, expand.
#pragma once

#include "language/covert.h"
#include "language/program_lines.h"
#include "language/program_text.h"
#include "language/statement_table.h"
#include "platform/prompter.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vantor {

enum class FrontEndVerdict {
    Passed,             // canonical lines ready for the compiler
    Empty,              // no statements: nothing to compile, nobody told
    ParseRejected,      // a checked line was refused by the parser
    TooManyStatements,  // the statement table is full
    StructureFailed,
    ExpansionRefused,
};

struct ParseRejection {
    std::size_t checkedIndex = 0;  // zero-based position among the checked lines
    std::string text;              // the parser's result text
};

// What the stages leave behind; a failed stage leaves the earlier stages' results in place.
struct FrontEndResult {
    FrontEndVerdict verdict = FrontEndVerdict::Passed;
    StatementTable statements;
    LineList canonicalLines;
    std::optional<ParseRejection> rejection;  // set for ParseRejected
    std::string structureText;                // the structure check's text once it has run

    // True when the compiler may run (it then compiles nothing for an empty program).
    bool Loadable() const { return verdict == FrontEndVerdict::Passed || verdict == FrontEndVerdict::Empty; }
};

// Checks `sourceLines` into `jud.CheckedLines` under G90. On a syntax error the checker's box is shown
// and false returned; the lines checked before the error stay for the later stages. The lines are
// read where they are: `jud.SourceLines` is left as it was.
bool RunSyntaxCheck(CConJud& jud, std::span<const CStrArray> sourceLines, Prompter& prompter);
bool RunSyntaxCheck(CConJud& jud, const ProgramLines& sourceLines, Prompter& prompter);

// Runs the stages on the checker's output in order, stopping at the first failure after telling
// the operator through `prompter`.
FrontEndResult RunFrontEnd(const LineList& checkedLines, Prompter& prompter,
                           const ExpansionLimits& limits = {});

// RunFrontEnd in two steps, so that a caller may let the checked lines go once they are parsed:
// the first fills `result.statements` (false when it stopped, the verdict then set), the second
// runs the structure check and the expansion on them.
bool ParseFrontEnd(const LineList& checkedLines, Prompter& prompter, FrontEndResult& result);
void ExpandFrontEnd(FrontEndResult& result, Prompter& prompter, const ExpansionLimits& limits = {});
// The second step with each canonical line handed to `sink` as it is written: `result.canonicalLines`
// stays empty, and the verdict is the same.
void ExpandFrontEnd(FrontEndResult& result, CanonicalLineSink& sink, Prompter& prompter,
                    const ExpansionLimits& limits = {});

// RunSyntaxCheck and ParseFrontEnd in one pass: each source line's checked lines are parsed as
// soon as they are written and then let go, so `jud.CheckedLines` is left empty. The boxes,
// `syntaxPassed` (RunSyntaxCheck's verdict), `jud`'s message and the result are those of the two
// steps one after the other.
bool CheckAndParse(CConJud& jud, std::span<const CStrArray> sourceLines, Prompter& prompter,
                   FrontEndResult& result, bool& syntaxPassed);
bool CheckAndParse(CConJud& jud, const ProgramLines& sourceLines, Prompter& prompter, FrontEndResult& result,
                   bool& syntaxPassed);

} // namespace vantor
