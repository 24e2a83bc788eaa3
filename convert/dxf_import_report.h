// The import report of a drawing: holes by kind and diameter, the tools written, what was left out.
#pragma once

#include "convert/dxf_reading.h"
#include "convert/import_report.h"

namespace vantor {

// `toolPerDiameter`: the program has one tool per diameter; otherwise one tool, sized by the first
// hole, and every hole of another diameter is reported.
ImportReport MakeDxfImportReport(const DxfReading& reading, bool toolPerDiameter);

} // namespace vantor
