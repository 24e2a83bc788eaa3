// The load pipeline's statement stages: parse every checked line, check the structure, expand.
#include "language/load_pipeline.h"

namespace vantor {
namespace {

constexpr const char* kEditAdvice = "\n代码文件有错,请按F9检查,编辑G代码文件!";

// A statement's fields are pieces of its checked line, apart from a few codes and defaults that
// gain a character or two: the checked text is a close bound for the table's text.
std::size_t TextBytes(const LineList& lines)
{
    std::size_t bytes = 0;
    for (const CStrArray& line : lines) {
        bytes += line.Text.size() + 2;
    }
    return bytes;
}

// Fills the statement table; false when a line was refused or the table overflowed.
bool ParseCheckedLines(const LineList& checkedLines, Prompter& prompter, FrontEndResult& result)
{
    result.statements.Reserve(checkedLines.size(), TextBytes(checkedLines));
    ParsedStatement statement;
    std::string normal;
    std::string upper;
    for (std::size_t j = 0; j < checkedLines.size(); ++j) {
        CCovert::NormaliseLine(checkedLines[j].Text, normal);
        std::string verdict = CCovert::ParseStatement(normal, statement, upper);
        if (verdict == "SPACELINE") {
            continue;
        }
        if (verdict != "OK") {
            prompter.Show(verdict + "\n所在行号: 第" + std::to_string(j + 1) + "行!" + kEditAdvice, kDefaultCaption,
                          MessageIcon::Error);
            result.rejection = ParseRejection{j, std::move(verdict)};
            result.verdict = FrontEndVerdict::ParseRejected;
            return false;
        }
        if (!result.statements.Append(std::move(statement), checkedLines[j].Number)) {
            prompter.Show("程序语句超过100000条!", kDefaultCaption, MessageIcon::Error);
            result.verdict = FrontEndVerdict::TooManyStatements;
            return false;
        }
    }
    return true;
}

} // namespace

bool RunSyntaxCheck(CConJud& jud, std::span<const CStrArray> sourceLines, Prompter& prompter)
{
    jud.AbsoluteMode = 1;
    if (jud.CheckProgram(sourceLines) == 0) {
        return true;
    }
    prompter.Show(jud.Message, jud.Caption, MessageIcon::Warning);
    return false;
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
    if (result.statements.Empty()) {
        result.verdict = FrontEndVerdict::Empty;
        return false;
    }
    return true;
}

void ExpandFrontEnd(FrontEndResult& result, Prompter& prompter, const ExpansionLimits& limits)
{
    StructureVerdict structure = CCovert::VerifyStructure(result.statements);
    result.structureText = std::move(structure.text);
    if (!structure.passed) {
        prompter.Show(result.structureText + kEditAdvice, kDefaultCaption, MessageIcon::Error);
        result.verdict = FrontEndVerdict::StructureFailed;
        return;
    }
    if (CCovert::ExpandProgram(result.statements, result.canonicalLines, prompter, limits) == 0) {
        result.verdict = FrontEndVerdict::ExpansionRefused;
    }
}

} // namespace vantor
