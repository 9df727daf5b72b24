// Which window each menu entry opens, by the entry's object name. An entry with
// no line here stays disabled in the menus. A calculator's window is not listed here:
// it is registered in calculatorwindows.cpp.
#include "base/windowcatalog.h"
#include "calculatorwindows.h"
#include "div7a/frmd7yearend.h"
#include "entity/frmrelocate.h"
#include "installwindows.h"
#include "print/printwindows.h"
#include "report/reportwindows.h"
#include "shell/shellwindows.h"
#include "supplier/supplierwindows.h"

namespace kaltor {

void InstallWindows(WindowCatalog& catalog) {
    // ---- start window and main menu: mnuenter, mnuabout, mnusysut, mnusetdate ----
    InstallShellWindows(catalog);

    // ---- every calculator's window, from its registration ----
    for (const CalculatorWindow& window : CalculatorWindows())
        catalog.Add(QString::fromLatin1(window.menuEntry), window.open);

    // ---- reports and the manual: mnudispm, mnuprtm, mnutxt ----
    catalog.Add(QStringLiteral("mnudispm"), [](AppContext& c, QWidget* parent) {
        OpenManual(c, ReportTarget::Display, parent);
    });
    catalog.Add(QStringLiteral("mnutxt"), [](AppContext& c, QWidget* parent) {
        OpenManual(c, ReportTarget::File, parent);
    });

    // ---- printing: mnupselect, mnupageset, txtmode ----
    catalog.Add(QStringLiteral("mnupselect"), OpenPrinterModeWindow);
    catalog.Add(QStringLiteral("mnupageset"), OpenPageSetupWindow);
    catalog.Add(QStringLiteral("txtmode"), OpenPrinterModeWindow);
    catalog.Add(QStringLiteral("mnuprtm"), [](AppContext& c, QWidget* parent) {
        OpenManual(c, ReportTarget::Print, parent);
    });

    // ---- supplier and data files: mncv, mnuer, mnurl ----
    InstallSupplierWindows(catalog);
    catalog.Add(QStringLiteral("mnurl"), [](AppContext& c, QWidget* parent) { frmrelocate(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnud7ye"), [](AppContext& c, QWidget* parent) { frmd7yearend(c, parent).exec(); });
}

void InstallProgram(WindowCatalog& catalog) {
    InstallWindows(catalog);
}

}  // namespace kaltor
