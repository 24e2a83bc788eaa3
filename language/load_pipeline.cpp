// The load pipeline's statement stages: parse every checked line, check the structure, expand.
#include "language/load_pipeline.h"

#include "language/checked_line_parser.h"
#include "language/load_pipeline_texts.h"

namespace vantor {
namespace {

// A statement's fields are pieces of its line, apart from a few codes and defaults that gain a
// character or two: the lines' text is a close bound for the table's text.
template <typename Lines>
std::size_t TextBytes(const Lines& lines)
{
    std::size_t bytes = 0;
    for (const auto& line : lines) {
        bytes += line.Text.size() + 2;
    }
    return bytes;
}

// Fills the statement table; false when a line was refused or the table overflowed.
bool ParseCheckedLines(const LineList& checkedLines, Prompter& prompter, FrontEndResult& result)
{
    result.statements.Reserve(checkedLines.size(), TextBytes(checkedLines));
    CheckedLineParser parser(result);
    for (const CStrArray& line : checkedLines) {
        if (!parser.Parse(line)) {
            break;
        }
    }
    parser.Tell(prompter);
    return !parser.Ended();
}

// Parses what the checker wrote for the last source line, then lets it go.
void ParseAndDrop(CConJud& jud, CheckedLineParser& parser)
{
    for (const CStrArray& line : jud.CheckedLines) {
        parser.Parse(line);
    }
    jud.CheckedLines.clear();
}

// An empty table is a program with nothing to compile.
bool HasStatements(FrontEndResult& result)
{
    if (result.statements.Empty()) {
        result.verdict = FrontEndVerdict::Empty;
        return false;
    }
    return true;
}

// The structure check; false, with the operator told, when it failed.
bool StructurePassed(FrontEndResult& result, Prompter& prompter)
{
    StructureVerdict structure = CCovert::VerifyStructure(result.statements);
    result.structureText = std::move(structure.text);
    if (structure.passed) {
        return true;
    }
    prompter.Show(result.structureText + kEditAdvice, kDefaultCaption, MessageIcon::Error);
    result.verdict = FrontEndVerdict::StructureFailed;
    return false;
}

// The checker's verdict on the lines, the first failing line's box shown.
template <typename Lines>
bool CheckLines(CConJud& jud, const Lines& sourceLines, Prompter& prompter)
{
    jud.AbsoluteMode = 1;
    jud.CheckedLines.clear();
    // Most lines give one checked line; a few patterns give more and grow the list past this.
    jud.CheckedLines.reserve(sourceLines.size() + sourceLines.size() / 4);
    for (const auto& line : sourceLines) {
        if (jud.CheckLine(line.Text, line.Number) != 0) {
            prompter.Show(jud.Message, jud.Caption, MessageIcon::Warning);
            return false;
        }
    }
    return true;
}

template <typename Lines>
bool CheckAndParseLines(CConJud& jud, const Lines& sourceLines, Prompter& prompter, FrontEndResult& result,
                        bool& syntaxPassed)
{
    result = FrontEndResult{};
    result.statements.Reserve(sourceLines.size(), TextBytes(sourceLines));
    CheckedLineParser parser(result);
    jud.AbsoluteMode = 1;
    jud.CheckedLines.clear();
    syntaxPassed = true;
    for (const auto& line : sourceLines) {
        const int failed = jud.CheckLine(line.Text, line.Number);
        ParseAndDrop(jud, parser);
        if (failed != 0) {
            syntaxPassed = false;
            prompter.Show(jud.Message, jud.Caption, MessageIcon::Warning);
            break;
        }
    }
    parser.Tell(prompter);
    return !parser.Ended() && HasStatements(result);
}

} // namespace

bool RunSyntaxCheck(CConJud& jud, std::span<const CStrArray> sourceLines, Prompter& prompter)
{
    return CheckLines(jud, sourceLines, prompter);
}

bool RunSyntaxCheck(CConJud& jud, const ProgramLines& sourceLines, Prompter& prompter)
{
    return CheckLines(jud, sourceLines, prompter);
}

FrontEndResult RunFrontEnd(const LineList& checkedLines, Prompter& prompter, const ExpansionLimits& limits)
{
    FrontEndResult result;
    if (ParseFrontEnd(checkedLines, prompter, result)) {
        ExpandFrontEnd(result, prompter, limits);
    }
    return result;
}

bool ParseFrontEnd(const LineList& checkedLines, Prompter& prompter, FrontEndResult& result)
{
    result = FrontEndResult{};
    if (!ParseCheckedLines(checkedLines, prompter, result)) {
        return false;
    }
    return HasStatements(result);
}

bool CheckAndParse(CConJud& jud, std::span<const CStrArray> sourceLines, Prompter& prompter,
                   FrontEndResult& result, bool& syntaxPassed)
{
    return CheckAndParseLines(jud, sourceLines, prompter, result, syntaxPassed);
}

bool CheckAndParse(CConJud& jud, const ProgramLines& sourceLines, Prompter& prompter, FrontEndResult& result,
                   bool& syntaxPassed)
{
    return CheckAndParseLines(jud, sourceLines, prompter, result, syntaxPassed);
}

void ExpandFrontEnd(FrontEndResult& result, Prompter& prompter, const ExpansionLimits& limits)
{
    if (StructurePassed(result, prompter) &&
        CCovert::ExpandProgram(result.statements, result.canonicalLines, prompter, limits) == 0) {
        result.verdict = FrontEndVerdict::ExpansionRefused;
    }
}

void ExpandFrontEnd(FrontEndResult& result, CanonicalLineSink& sink, Prompter& prompter,
                    const ExpansionLimits& limits)
{
    if (StructurePassed(result, prompter) && CCovert::ExpandProgram(result.statements, sink, prompter, limits) == 0) {
        result.verdict = FrontEndVerdict::ExpansionRefused;
    }
}

} // namespace vantor
