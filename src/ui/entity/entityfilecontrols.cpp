/*
 * Builds the controls and the list font that the entity file windows share, and reports a failed
 * file operation. Each helper stands alone, with no shared state.
 */
#include "entityfilecontrols.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include "shell/messages.h"

namespace kaltor {

QPushButton* MakeEntityButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* MakeEntityLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QFont EntityListFont(int pointSize, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The named family may be swapped for a proportional face when it is missing, so this checks
    // the font actually matched and falls back to the system fixed font. The size and weight below
    // apply in both cases.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void TellFileProblem(Platform& platform, const SessionState& session, const std::optional<FileProblem>& problem) {
    platform.Beep();
    // With no problem given, the box shows ErrorOccurredText for number 0.
    ShowError(platform, session, problem ? problem->message : ErrorOccurredText(0));
}

}  // namespace kaltor
