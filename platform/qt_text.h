#pragma once
// Windows-1252 <-> QString, and paths <-> QString, for platform code only.
#include <QByteArray>
#include <QFile>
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

// A path (the system's bytes) as Qt names it, and back: only QFile's own conversions, so
// that every path Qt hands out opens the same file again.
inline QString QFromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
inline std::string PathFromQ(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace kelta
