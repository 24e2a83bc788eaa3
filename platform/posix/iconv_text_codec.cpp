// iconv conversions between GBK and UTF-8.
#include "platform/posix/iconv_text_codec.h"

#include <cerrno>
#include <iconv.h>

namespace vantor {

namespace {

// Converts text between GBK and UTF-8 through iconv, collecting the output in pieces of up to 1024
// bytes. The two public methods only choose the direction.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input)
{
    iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string output;
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out);
        // E2BIG means only that the buffer is full: iconv has moved in and inLeft forward, so the
        // next round goes on from there. Invalid or cut-off input fails the whole call, and the
        // part already converted is dropped.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(descriptor);
    if (!ok)
        return std::nullopt;
    return output;
}

} // namespace

std::optional<std::string> IconvTextCodec::GbkToUtf8(std::string_view gbk)
{
    return Convert("UTF-8", "GBK", gbk);
}

std::optional<std::string> IconvTextCodec::Utf8ToGbk(std::string_view utf8)
{
    return Convert("GBK", "UTF-8", utf8);
}

} // namespace vantor
