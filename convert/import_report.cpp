// The import report's items.
#include "convert/import_report.h"

#include <algorithm>
#include <utility>

namespace vantor {

// Keeps report items in the order they are added and tells whether one is flagged as a problem; an
// empty report has none.
void ImportReport::Add(std::string item, std::string label, std::string value, bool problem)
{
    items.push_back({std::move(item), std::move(label), std::move(value), problem});
}

bool ImportReport::HasProblems() const
{
    return std::any_of(items.begin(), items.end(), [](const ReportItem& i) { return i.problem; });
}

} // namespace vantor
