// Texts between the form library (UTF-8) and Qt.
#pragma once

#include <QString>

#include <string_view>

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
