// What a conversion took and what it left out, item by item, for the operator to read.
#pragma once

#include <string>
#include <vector>

namespace vantor {

struct ReportItem {
    std::string item;   // a fixed English name, for scripts: "circles", "left out LINE"
    std::string label;  // the same in the operator's language, for the window
    std::string value;
    // Something of the input is not in the program as it stands there: an entity or line left
    // out, or a hole drilled with a tool of another size.
    bool problem = false;
};

struct ImportReport {
    std::vector<ReportItem> items;  // in the order they were found

    void Add(std::string item, std::string label, std::string value, bool problem = false);
    bool HasProblems() const;
};

} // namespace vantor
