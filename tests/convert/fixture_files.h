// Reads the converter tests' fixture files and encodes expected Chinese notes as program files hold them.
#pragma once

#include <iconv.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace vantor::testing {

inline std::string ReadFixture(std::string_view name)
{
    const std::string path = std::string(VANTOR_SOURCE_DIR) + "/tests/convert/fixtures/" + std::string(name);
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Program files are GBK; the expected texts are written in UTF-8 and encoded by iconv.
inline std::string Gbk(std::string_view utf8)
{
    iconv_t codec = iconv_open("GBK", "UTF-8");
    std::string in(utf8);
    std::string out(in.size() * 2, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    iconv(codec, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(codec);
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace vantor::testing
