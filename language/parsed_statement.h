// One statement of a part program as the statement parser reads it: a text field per parameter.
#pragma once

#include <string>
#include <string_view>

namespace vantor {

// Every field is a piece of the checked line's text, empty unless the statement gave it;
// numbers are converted only by the stages that compute with them. `Text` is std::string for
// the parser's own record and std::string_view for a row read back from the statement table.
template <typename Text>
struct StatementFields {
    Text A;
    Text B;
    Text Code;
    Text D;
    Text H;
    Text I;
    Text J;
    Text K;
    Text L;
    Text O;
    Text P;
    Text R;
    Text T;
    Text U;
    Text V;
    Text X;
    Text Y;
    Text M80;
    Text S;

    bool operator==(const StatementFields&) const = default;
};

using ParsedStatement = StatementFields<std::string>;
using StatementView = StatementFields<std::string_view>;

inline constexpr int kStatementFieldCount = 19;

// Calls visit(name, field) for every field in declared order.
template <typename Statement, typename Visit>
void ForEachField(Statement& s, Visit&& visit)
{
    visit("A", s.A);
    visit("B", s.B);
    visit("Code", s.Code);
    visit("D", s.D);
    visit("H", s.H);
    visit("I", s.I);
    visit("J", s.J);
    visit("K", s.K);
    visit("L", s.L);
    visit("O", s.O);
    visit("P", s.P);
    visit("R", s.R);
    visit("T", s.T);
    visit("U", s.U);
    visit("V", s.V);
    visit("X", s.X);
    visit("Y", s.Y);
    visit("M80", s.M80);
    visit("S", s.S);
}

} // namespace vantor
