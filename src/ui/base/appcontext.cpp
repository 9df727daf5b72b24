/*
 * Converts text between the core's Windows-1252 strings and Qt's Unicode by way of UTF-8. While a
 * DataFileRefusalBoxes lives, each distinct refusal becomes one warning box.
 */
#include "appcontext.h"

#include "shell/codepage.h"
#include "shell/messages.h"

namespace kaltor {

QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

DataFileRefusalBoxes::DataFileRefusalBoxes(Platform& platform, const SessionState& session)
    : platform_(platform), session_(session) {
    replaced_ = SetDataFileRefusalListener([this](const std::string& refusal) { Show(refusal); });
}

DataFileRefusalBoxes::~DataFileRefusalBoxes() { SetDataFileRefusalListener(std::move(replaced_)); }

void DataFileRefusalBoxes::Show(const std::string& refusal) {
    // insert returns false for a refusal text already in shown_, so a repeat is dropped.
    if (!shown_.insert(refusal).second) return;
    ShowWarning(platform_, session_, refusal);
}

}  // namespace kaltor
