// Feeds arbitrary bytes to both converters: drawings and code files come from outside.
#include "convert/dxf_converter.h"
#include "convert/procam_converter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vantor::ConvertDxfText(text);
    vantor::ConvertProCamText(text);
    return 0;
}
