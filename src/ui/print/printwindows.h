#pragma once
#include "base/appcontext.h"
#include "report/reportengine.h"

class QWidget;

namespace kaltor {

// Entry points of the printing windows, used by the report buttons, the viewer
// and the main menu.
bool PrintingAvailable();
void OpenPrintWindow(AppContext& context, const PreparedReport& report, QWidget* parent);  // frmPrint
void OpenPrinterModeWindow(AppContext& context, QWidget* parent);  // frmrbpmode
void OpenPageSetupWindow(AppContext& context, QWidget* parent);    // frmPageSetup

}  // namespace kaltor
