/*
 * Converts paths between QString and std::string through the system's file-name encoding, in both
 * directions.
 */
#include "desktop/nativepath.h"

#include <QByteArray>
#include <QFile>

namespace kaltor {

QString PathToQt(const std::string& nativePath) { return QFile::decodeName(QByteArray::fromStdString(nativePath)); }

std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace kaltor
