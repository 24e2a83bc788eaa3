// GBK and UTF-8 through glibc's iconv.
#pragma once

#include "platform/text_codec.h"

namespace vantor {

// Stateless: each conversion opens its own descriptor, so one codec serves every thread.
class IconvTextCodec : public TextCodec {
public:
    std::optional<std::string> GbkToUtf8(std::string_view gbk) override;
    std::optional<std::string> Utf8ToGbk(std::string_view utf8) override;
};

} // namespace vantor
