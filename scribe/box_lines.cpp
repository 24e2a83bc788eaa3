// Which source line each box of a load is about, from what the load's stages left in the document.
#include "scribe/box_lines.h"

#include <cstddef>

namespace vantor::scribe {
namespace {

// The whole number right after `prefix` at the start of `text`.
std::optional<long> LeadingNumber(std::string_view text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return std::nullopt;
    long value = 0;
    std::size_t i = prefix.size();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100'000'000; ++i)
        value = value * 10 + (text[i] - '0');
    if (i == prefix.size())
        return std::nullopt;
    return value;
}

bool FrontEndFailed(FrontEndVerdict verdict)
{
    return verdict != FrontEndVerdict::Passed && verdict != FrontEndVerdict::Empty;
}

// The structure check and the expansion name the 1-based row of the statement table.
std::optional<int> StatementLine(const CMardekDoc& doc, std::string_view text)
{
    const std::optional<long> row = LeadingNumber(text, "第");
    const StatementTable& statements = doc.FrontEnd.statements;
    if (!row || *row < 1 || static_cast<std::size_t>(*row) > statements.Count())
        return std::nullopt;
    return statements.LineNumber(static_cast<std::size_t>(*row - 1));
}

std::optional<int> FrontEndLine(const CMardekDoc& doc, std::string_view text)
{
    const FrontEndResult& frontEnd = doc.FrontEnd;
    switch (frontEnd.verdict) {
    case FrontEndVerdict::ParseRejected: {
        const std::size_t index = frontEnd.rejection ? frontEnd.rejection->checkedIndex : 0;
        if (index < doc.Checker.CheckedLines.size())
            return doc.Checker.CheckedLines[index].Number;
        return std::nullopt;
    }
    case FrontEndVerdict::StructureFailed:
    case FrontEndVerdict::ExpansionRefused: return StatementLine(doc, text);
    default: return std::nullopt;
    }
}

std::optional<int> SyntaxLine(std::string_view text)
{
    const std::optional<long> line = LeadingNumber(text, "所在行号");
    return line ? std::optional<int>(static_cast<int>(*line)) : std::nullopt;
}

std::optional<int> CompilerLine(std::string_view text)
{
    const std::optional<long> line = LeadingNumber(text, "所在行号: 第");
    return line && *line >= 1 ? std::optional<int>(static_cast<int>(*line - 1)) : std::nullopt;
}

} // namespace

std::vector<CheckBox> LocateBoxes(const CMardekDoc& doc, const std::vector<RecordedMessage>& shown)
{
    std::vector<CheckBox> boxes;
    boxes.reserve(shown.size());
    for (const RecordedMessage& message : shown)
        boxes.push_back(CheckBox{message.text, message.caption, message.icon, std::nullopt});
    // The stages run in order and each stops the load after its box, except the compiler's.
    std::size_t next = 0;
    if (!doc.SyntaxPassed && next < boxes.size()) {
        boxes[next].line = SyntaxLine(boxes[next].text);
        ++next;
    }
    if (FrontEndFailed(doc.FrontEnd.verdict) && next < boxes.size()) {
        boxes[next].line = FrontEndLine(doc, boxes[next].text);
        ++next;
    }
    for (; next < boxes.size(); ++next)
        boxes[next].line = CompilerLine(boxes[next].text);
    return boxes;
}

} // namespace vantor::scribe
