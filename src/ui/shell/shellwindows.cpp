/*
 * Registers the four shell windows with the catalog under their menu names. Each opener builds its
 * window on the stack and runs it modally, so the window is destroyed when the user closes it.
 */
#include "shellwindows.h"

#include "base/windowcatalog.h"
#include "frmabout.h"
#include "frmklmain.h"
#include "frmsettoday.h"
#include "frmusropt.h"

namespace kaltor {

void InstallShellWindows(WindowCatalog& catalog) {
    // Only the main menu's opener captures the catalog, by reference, and it hands the catalog to
    // that window.
    catalog.Add(QStringLiteral("mnuenter"), [&catalog](AppContext& context, QWidget* parent) {
        frmKlmain window(context, catalog, parent);
        window.exec();
    });
    catalog.Add(QStringLiteral("mnuabout"), [](AppContext& context, QWidget* parent) {
        frmabout window(context, parent);
        window.exec();
    });
    catalog.Add(QStringLiteral("mnusysut"), [](AppContext& context, QWidget* parent) {
        frmUsrOpt window(context, parent);
        window.exec();
    });
    catalog.Add(QStringLiteral("mnusetdate"), [](AppContext& context, QWidget* parent) {
        frmsettoday window(context, parent);
        window.exec();
    });
}

}  // namespace kaltor
