// Builds statement tables from checked-line texts for the tests of the later stages.
#pragma once

#include "language/covert.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace vantor::testing {

// Row i gets line number i; every line must parse.
inline StatementTable TableOf(const std::vector<std::string>& checkedLines)
{
    StatementTable table;
    for (std::size_t i = 0; i < checkedLines.size(); ++i) {
        ParsedStatement s;
        const std::string verdict = CCovert::ParseStatement(CCovert::NormaliseLine(checkedLines[i]), s);
        EXPECT_EQ(verdict, "OK") << checkedLines[i];
        table.Append(s, static_cast<std::int32_t>(i));
    }
    return table;
}

// "number\ttext" per line, joined by line feeds.
inline std::string Listing(const LineList& lines)
{
    std::string out;
    for (const CStrArray& line : lines) {
        if (!out.empty()) out += '\n';
        out += std::to_string(line.Number) + '\t' + line.Text;
    }
    return out;
}

} // namespace vantor::testing
