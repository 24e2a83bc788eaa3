// Reads CAM-code lines into records: a value runs from its letter to the next letter.
#include "convert/procam_reader.h"

#include "platform/c_numbers.h"
#include "convert/text_lines.h"

#include <array>
#include <string>

namespace vantor {
namespace {

// The letters whose values are collected; O is collected but never used.
constexpr std::string_view kLetters = "OGXYIJKRPQMT";
constexpr char kNoLetter = '\0';
constexpr char kCommentStart = '(';

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char UpperCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

struct LineTexts {
    std::array<std::string, kLetters.size()> texts;
    bool comment = false;

    // The letter must be one of kLetters: for another one find gives npos, which is no valid index
    // into the array.
    const std::string& Of(char letter) const { return texts[kLetters.find(letter)]; }
};

// Inside a comment letters and their digits are read like any others, which is how tool
// definitions in comment lines reach the record.
LineTexts CollectTexts(std::string_view line)
{
    LineTexts result;
    char current = kNoLetter;
    for (const char c : line) {
        if (IsAsciiLetter(c)) {
            current = UpperCase(c);
        } else if (c == kCommentStart) {
            result.comment = true;
            // Text after the parenthesis is dropped until the next letter, so "T5(12" keeps 5 for
            // T instead of 512.
            current = kCommentStart;
        } else if (current != kNoLetter && current != kCommentStart) {
            // A letter outside kLetters still becomes the current one and so ends the value before
            // it: "X10F200" gives X the text "10" and drops 200.
            const std::size_t index = kLetters.find(current);
            if (index != std::string_view::npos) {
                // A letter that occurs twice goes on collecting into the same text: "X1X2" reads
                // as X 12.
                result.texts[index] += c;
            }
        }
    }
    return result;
}

} // namespace

ProCamRecord ReadProCamLine(std::string_view line)
{
    const LineTexts texts = CollectTexts(line);
    ProCamRecord record;
    // An absent letter leaves its field at 0 and is not counted, while "X0" is counted; Count is
    // what tells the two apart.
    const auto take = [&](char letter, double& field) {
        const std::string& text = texts.Of(letter);
        if (text.empty()) {
            return;
        }
        field = Atof(text);
        ++record.Count;
    };
    if (!texts.Of('G').empty()) {
        record.G = Atoi(texts.Of('G'));
        ++record.Count;
    }
    take('X', record.X);
    take('Y', record.Y);
    take('I', record.I);
    take('J', record.J);
    take('K', record.K);
    take('P', record.P);
    take('Q', record.Q);
    take('M', record.M);
    take('T', record.T);
    take('R', record.R);
    if (texts.comment) {
        record.Comment = 1;
        // The writing pass takes a record with Count 0 as a tool definition, so a comment line
        // never writes a statement, whatever values it holds.
        record.Count = 0;
    }
    return record;
}

ProCamSource ReadProCamSource(std::string_view code)
{
    ProCamSource source;
    TextLines lines(code);
    std::string_view line;
    // The capacity is tested first: calling Next at a full vector would consume a line that the
    // loop below has to look at.
    while (source.records.size() < kProCamRecordCapacity && lines.Next(line)) {
        source.records.push_back(ReadProCamLine(line));
    }
    while (lines.Next(line)) {
        // Blank lines past the capacity lose nothing, so 100,000 lines followed by empty ones
        // still count as read whole.
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
            source.firstLineBeyond = lines.LineNumber();
            break;
        }
    }
    return source;
}

std::vector<ProCamRecord> ReadProCamRecords(std::string_view code)
{
    return ReadProCamSource(code).records;
}

} // namespace vantor
