// One character at a time between GBK and Unicode, through one iconv descriptor per direction.
#include "platform/gbk_characters.h"

namespace vantor {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

} // namespace

GbkConverter::GbkConverter() : toUtf8_(iconv_open("UTF-8", "GBK")), toGbk_(iconv_open("GBK", "UTF-8")) {}

GbkConverter::~GbkConverter()
{
    if (toUtf8_ != kNoDescriptor)
        iconv_close(toUtf8_);
    if (toGbk_ != kNoDescriptor)
        iconv_close(toGbk_);
}

bool GbkConverter::DecodePair(std::string_view pair, std::string& utf8) { return Convert(toUtf8_, pair, utf8); }

bool GbkConverter::EncodeCharacter(std::string_view utf8, std::string& gbk) { return Convert(toGbk_, utf8, gbk); }

// One character in, its bytes out; GBK is stateless, so a failed character leaves nothing behind.
bool GbkConverter::Convert(iconv_t cd, std::string_view in, std::string& out)
{
    if (cd == kNoDescriptor || in.empty() || in.size() > 4)
        return false;
    char input[4];
    char output[8];
    in.copy(input, in.size());
    char* inPtr = input;
    char* outPtr = output;
    std::size_t inLeft = in.size();
    std::size_t outLeft = sizeof output;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return false;
    out.append(output, static_cast<std::size_t>(outPtr - output));
    return true;
}

} // namespace vantor
