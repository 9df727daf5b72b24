#pragma once
// The boxes and notes of the two set-up windows of the supplier's services (the mail
// server and the version server), which keep their values in the settings file.
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <string>

#include "base/appcontext.h"

namespace kaltor {

// A box holding a settings file value, at most maxLength characters; a placeholder tells
// what a blank box means.
inline QLineEdit* SettingsBox(QWidget* parent, const char* name, const std::string& text, int maxLength,
                              const QString& placeholder = {}) {
    auto* box = new QLineEdit(ToQt(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setPlaceholderText(placeholder);
    return box;
}

// A paragraph of explanation, wrapped to the window's width.
inline QLabel* SettingsNote(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace kaltor
