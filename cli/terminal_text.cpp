// Texts for the terminal: message boxes quote program lines as read, which may be GBK bytes.
#include "cli/terminal_text.h"

#include <iconv.h>

namespace vantor::cli {
namespace {

// Converts text that mixes UTF-8 and GBK bytes into UTF-8 in one pass. ToTerminalText tries ASCII
// first, then UTF-8 of three or four bytes, then a GBK pair through iconv, then two-byte UTF-8,
// and puts this constant, U+FFFD in UTF-8, for a byte that fits none. Each branch moves forward by
// at least one byte, so the loop ends on any input.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Where char is signed, a byte such as 0xE4 would otherwise turn into a huge unsigned value and
// miss the range tests.
unsigned Byte(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// The bounds check makes a sequence cut off by the end of the text count as malformed.
bool Continuation(std::string_view text, std::size_t i, unsigned low = 0x80, unsigned high = 0xBF)
{
    return i < text.size() && Byte(text, i) >= low && Byte(text, i) <= high;
}

// Length of the well-formed UTF-8 sequence at i of at least `minimum` bytes, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i, std::size_t minimum)
{
    const unsigned lead = Byte(text, i);
    std::size_t length = 0;
    bool valid = false;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        valid = Continuation(text, i + 1);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a lower second byte would be overlong; after 0xED a higher one would encode a
        // surrogate.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        valid = Continuation(text, i + 1, low, high) && Continuation(text, i + 2);
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same for four bytes: 0xF0 excludes overlong forms, 0xF4 anything above U+10FFFF.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        valid = Continuation(text, i + 1, low, high) && Continuation(text, i + 2) && Continuation(text, i + 3);
    }
    return valid && length >= minimum ? length : 0;
}

// Checks only the byte ranges; whether the pair is an assigned character is left to iconv.
bool GbkPair(std::string_view text, std::size_t i)
{
    if (i + 1 >= text.size()) return false;
    const unsigned lead = Byte(text, i);
    const unsigned trail = Byte(text, i + 1);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

class GbkDecoder {
public:
    GbkDecoder() : cd_(iconv_open("UTF-8", "GBK")) {}
    ~GbkDecoder()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    GbkDecoder(const GbkDecoder&) = delete;
    GbkDecoder& operator=(const GbkDecoder&) = delete;

    // Appends the pair's character; false when the pair is no GBK character.
    bool Append(std::string_view pair, std::string& out)
    {
        // Without a converter no pair is accepted, and the caller goes on to two-byte UTF-8 or the
        // replacement.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        char in[2] = {pair[0], pair[1]};
        char converted[8];
        char* inPtr = in;
        char* outPtr = converted;
        std::size_t inLeft = 2;
        std::size_t outLeft = sizeof converted;
        // Resets the conversion state, so an earlier failed pair cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
        out.append(converted, static_cast<std::size_t>(outPtr - converted));
        return true;
    }

private:
    iconv_t cd_;
};

} // namespace

// The order settles ambiguous bytes: C2 B7 is valid both as UTF-8 and as a GBK pair, and comes out
// as the GBK character.
std::string ToTerminalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    GbkDecoder gbk;
    std::size_t i = 0;
    while (i < text.size()) {
        if (Byte(text, i) < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        // Chinese UTF-8 characters are three bytes; two-byte UTF-8 is rarer than a GBK pair.
        if (const std::size_t length = Utf8Length(text, i, 3)) {
            out.append(text.substr(i, length));
            i += length;
        } else if (GbkPair(text, i) && gbk.Append(text.substr(i, 2), out)) {
            i += 2;
        } else if (const std::size_t two = Utf8Length(text, i, 2)) {
            out.append(text.substr(i, two));
            i += two;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

} // namespace vantor::cli
