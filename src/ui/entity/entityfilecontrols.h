#pragma once
// Small pieces the entity file windows and frmrelocate share.
#include <QString>
#include <optional>

#include "shell/entityfiles.h"

class QFont;
class QLabel;
class QPushButton;
class QWidget;

namespace kaltor {

class Platform;
struct SessionState;

// A button that Enter never presses by itself.
QPushButton* MakeEntityButton(QWidget* parent, const char* name, const QString& caption);
// A caption whose access key leads to `buddy`.
QLabel* MakeEntityLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy);
// The fixed-pitch font of the entity lists ("Courier New", or the system's fixed font
// when it is not installed).
QFont EntityListFont(int pointSize, bool bold);
// A failed file operation: beep and its message in an error box titled MessageTitle.
void TellFileProblem(Platform& platform, const SessionState& session, const std::optional<FileProblem>& problem);

}  // namespace kaltor
