// One statement of a part program as the statement parser reads it: a text field per parameter.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vantor {

// Every field is a piece of the checked line's text, empty unless the statement gave it;
// numbers are converted only by the stages that compute with them.
struct ParsedStatement {
    std::string A;
    std::string B;
    std::string Code;
    std::string D;
    std::string H;
    std::string I;
    std::string J;
    std::string K;
    std::string L;
    std::string O;
    std::string P;
    std::string R;
    std::string T;
    std::string U;
    std::string V;
    std::string X;
    std::string Y;
    std::string M80;
    std::string S;

    bool operator==(const ParsedStatement&) const = default;
};

struct ParsedStatementField {
    std::string_view name;
    std::string ParsedStatement::*member;
};

// The fields in their declared order, for printing and comparing records field by field.
inline constexpr std::array<ParsedStatementField, 19> kParsedStatementFields = {{
    {"A", &ParsedStatement::A},     {"B", &ParsedStatement::B},   {"Code", &ParsedStatement::Code},
    {"D", &ParsedStatement::D},     {"H", &ParsedStatement::H},   {"I", &ParsedStatement::I},
    {"J", &ParsedStatement::J},     {"K", &ParsedStatement::K},   {"L", &ParsedStatement::L},
    {"O", &ParsedStatement::O},     {"P", &ParsedStatement::P},   {"R", &ParsedStatement::R},
    {"T", &ParsedStatement::T},     {"U", &ParsedStatement::U},   {"V", &ParsedStatement::V},
    {"X", &ParsedStatement::X},     {"Y", &ParsedStatement::Y},   {"M80", &ParsedStatement::M80},
    {"S", &ParsedStatement::S},
}};

} // namespace vantor
