#pragma once
#include <string>

#include "appcontext.h"

namespace kaltor {

// "Failed to open " + path + the ending for a failed result (32 or less);
// empty when the result means success.
std::string OpenDocumentFailureText(const std::string& path, int result);

// Shows the failure (if any) as a warning titled with the active window's caption.
void ShowOpenDocumentResult(Platform& platform, const std::string& path, int result);

// Opens a file with its associated program and reports a failure. Returns the result.
int OpenDocument(Platform& platform, const std::string& path);

// What every Help button does: opens the session's help file.
void ShowHelp(AppContext& context);

}  // namespace kaltor
