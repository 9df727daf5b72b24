#pragma once
#include <QString>
#include <string>

namespace kaltor {

// Paths cross between Qt and the core as the system's own bytes (QFile::encodeName),
// never through the Windows-1252 conversion of report text (ToQt/FromQt): "Zoë €" or
// a Cyrillic folder name stays the same file.
QString PathToQt(const std::string& nativePath);
std::string PathFromQt(const QString& path);

}  // namespace kaltor
