#pragma once
#include <QString>
#include <string>

#include "appcontext.h"

class QWidget;

namespace kaltor {

// "Failed to open " + path + the ending for a failed result (32 or less);
// empty when the result means success.
std::string OpenDocumentFailureText(const std::string& path, int result);

// Shows the failure (if any) as a warning titled with the active window's caption.
void ShowOpenDocumentResult(Platform& platform, const std::string& path, int result);

// Opens a file with its associated program and reports a failure. Returns the result.
int OpenDocument(Platform& platform, const std::string& path);

// Help: the contents ("Help &Contents", the main menu's "&HELP"), the page of a window
// (F1, by the window's object name) or the page of a Help button's topic number.
// HelpKind 1 shows the page in KALTOR's own help window beside `from`'s window, any
// other kind in the desktop's browser, or in KALTOR's window when the desktop cannot
// open it. A window or number without a page of its own gets the contents.
void ShowHelp(AppContext& context, QWidget* from = nullptr);
void ShowHelpForWindow(AppContext& context, QWidget* from, const QString& window);
void ShowHelpTopic(AppContext& context, QWidget* from, int helpContext);

}  // namespace kaltor
