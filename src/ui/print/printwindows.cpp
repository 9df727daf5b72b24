/*
 * Opens each printing window as a modal dialog that lives on the stack, so it is destroyed when
 * exec returns. Printing is reported as available unconditionally.
 */
#include "printwindows.h"

#include "frmpagesetup.h"
#include "frmprint.h"
#include "frmrbpmode.h"

namespace kaltor {

bool PrintingAvailable() { return true; }

void OpenPrintWindow(AppContext& context, const PreparedReport& report, QWidget* parent) {
    frmPrint window(context, parent, nullptr, report);
    window.exec();
}

void OpenPrinterModeWindow(AppContext& context, QWidget* parent) {
    frmrbpmode window(context, parent);
    window.exec();
}

void OpenPageSetupWindow(AppContext& context, QWidget* parent) {
    frmPageSetup window(context, parent);
    window.exec();
}

}  // namespace kaltor
