// The DXF converter: read the drawing's holes, write the program, report what was taken.
#include "convert/dxf_converter.h"

#include "convert/dxf_import_report.h"
#include "convert/dxf_program_writer.h"
#include "convert/dxf_reading.h"

namespace vantor {

// Takes a drawing through reading, program writing and reporting. The holes are read once, and
// both the chosen program writer and the report work from that one reading. Without an entities
// section the report keeps its default state.
DxfConversion ConvertDxfDrawing(std::string_view drawing, const DxfOptions& options)
{
    const DxfReading reading = ReadDxfDrawing(drawing);
    DxfConversion conversion;
    conversion.hasEntities = reading.hasEntities;
    conversion.holes = reading.holes.size();
    conversion.program = options.toolPerDiameter ? WriteToolPerDiameterProgram(reading.holes)
                                                 : WriteSingleToolProgram(reading.holes);
    if (reading.hasEntities) {
        conversion.report = MakeDxfImportReport(reading, options.toolPerDiameter);
    }
    return conversion;
}

std::string ConvertDxfText(std::string_view drawing)
{
    return ConvertDxfDrawing(drawing).program;
}

} // namespace vantor
