// One character at a time between GBK and Unicode, through one iconv descriptor per direction.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace vantor {

// Not shared between threads: each user makes its own. The program editor keeps every byte it
// cannot show, and quoted program text escapes it, so both go one character at a time.
class GbkConverter {
public:
    GbkConverter();
    ~GbkConverter();
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;

    // Appends the UTF-8 of the GBK pair `pair` (two bytes); false when it is no GBK character.
    bool DecodePair(std::string_view pair, std::string& utf8);
    // Appends the GBK bytes of the character `utf8` (one UTF-8 sequence); false when GBK lacks it.
    bool EncodeCharacter(std::string_view utf8, std::string& gbk);

private:
    static bool Convert(iconv_t cd, std::string_view in, std::string& out);

    iconv_t toUtf8_;
    iconv_t toGbk_;
};

} // namespace vantor
