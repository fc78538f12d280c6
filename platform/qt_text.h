#pragma once
// Windows-1252 <-> QString, for platform code only.
#include <QString>
#include <string>

#include "platform/text.h"

namespace kelta {

inline QString QFromCp(const std::string& s) {
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (char c : s) out.append(QChar(static_cast<char16_t>(UnicodeFromCp1252(static_cast<unsigned char>(c)))));
    return out;
}

inline std::string CpFromQ(const QString& s) { return Cp1252FromUtf8(s.toUtf8().toStdString()); }

// File-system path of a Windows-1252 program path.
inline QString QPathFromCp(const std::string& s) { return QString::fromUtf8(Utf8FromCp1252(s)); }

}  // namespace kelta
