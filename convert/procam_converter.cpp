// Chains the two passes of the CAM-code converter.
#include "convert/procam_converter.h"

#include "convert/procam_reader.h"
#include "convert/procam_writer.h"

namespace vantor {

std::string ConvertProCamText(std::string_view code)
{
    return WriteProCamProgram(ReadProCamRecords(code));
}

} // namespace vantor
