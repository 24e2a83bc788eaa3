// UTF-8 strings of the core to and from Qt's strings.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vantor {

inline QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
inline std::string U8(const QString& text) { return text.toStdString(); }

} // namespace vantor
