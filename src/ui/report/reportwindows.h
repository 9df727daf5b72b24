#pragma once
#include <functional>

#include "base/appcontext.h"
#include "reportbuttons.h"

class QWidget;

namespace kaltor {

// The viewer of the report, opened maximised and modally; when the user presses its
// Print or File, the viewer closes first and that window follows.
// `ready` runs once the first page is up (or the viewer has given up).
void OpenDisplayWindow(AppContext& context, const PreparedReport& report, QWidget* parent,
                       std::function<void()> ready = {});
// The text-file window (and its chooser) for the report.
// `ready` runs once the window has loaded.
void OpenToFileWindow(AppContext& context, const PreparedReport& report, QWidget* parent,
                      std::function<void()> ready = {});

// The main menu's manual entries: the manual (ReportMode 6) to the chosen reader.
void OpenManual(AppContext& context, ReportTarget target, QWidget* parent);

}  // namespace kaltor
