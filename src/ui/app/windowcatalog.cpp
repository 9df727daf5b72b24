// Which window each menu entry opens, by the entry's object name. An entry with
// no line here stays disabled in the menus. Add your lines in your own section.
#include "base/windowcatalog.h"
#include "calc/frmcumi.h"
#include "calc/frmklca.h"
#include "calc/frmr78.h"
#include "calc/frmrateoninv.h"
#include "calc/frmsink.h"
#include "general/frmap.h"
#include "general/frmcadd.h"
#include "general/frmdydte.h"
#include "general/frmkllsll.h"
#include "general/frmlslc.h"
#include "div7a/frmdiv7.h"
#include "entity/frmrelocate.h"
#include "cgt/frmcgtmain.h"
#include "grid/frmvarloan.h"
#include "grid/frmvarloan1.h"
#include "installwindows.h"
#include "leasing/frmlb.h"
#include "leasing/frmsllmv.h"
#include "loans/frmklcint.h"
#include "loans/frmkllint.h"
#include "loans/frmklsint.h"
#include "print/printwindows.h"
#include "report/reportwindows.h"
#include "shell/shellwindows.h"
#include "supplier/supplierwindows.h"
#include "tax/frmpropsh.h"
#include "tax/frmqtc.h"

namespace kaltor {

void InstallWindows(WindowCatalog& catalog) {
    // ---- start window and main menu: mnuenter, mnuabout, mnusysut, mnusetdate ----
    InstallShellWindows(catalog);

    // ---- loans: mnulease, mnucint, mnusint, mnur78, mnusink, mnucum, mnuca, mnueffi ----
    catalog.Add(QStringLiteral("mnulease"), [](AppContext& c, QWidget* parent) { frmKllint(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnucint"), [](AppContext& c, QWidget* parent) { frmKlcint(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnusint"), [](AppContext& c, QWidget* parent) { frmKlsint(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnur78"), [](AppContext& c, QWidget* parent) { frmr78(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnusink"), [](AppContext& c, QWidget* parent) { frmsink(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnucum"), [](AppContext& c, QWidget* parent) { frmcumi(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnuca"), [](AppContext& c, QWidget* parent) { frmklca(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnueffi"), [](AppContext& c, QWidget* parent) { frmrateoninv(c, parent).exec(); });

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

    // ---- grid windows: menuvarp, mnvps, mnudiv7, mnucgt ----
    catalog.Add(QStringLiteral("menuvarp"), [](AppContext& c, QWidget* parent) { frmvarloan(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnvps"), [](AppContext& c, QWidget* parent) { frmvarloan1(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnudiv7"), [](AppContext& c, QWidget* parent) { frmdiv7(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnucgt"), [](AppContext& c, QWidget* parent) { frmcgtmain(c, parent).exec(); });

    // ---- small calculators: mnlb, mnupropsh, mnudbd, mnulmv, mnulsl, mnulslcalc, mnuqtax, mnucadd, mnuap ----
    catalog.Add(QStringLiteral("mnlb"), [](AppContext& c, QWidget* parent) { frmlb(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnulmv"), [](AppContext& c, QWidget* parent) { frmsllmv(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnuqtax"), [](AppContext& c, QWidget* parent) { frmqtc(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnupropsh"), [](AppContext& c, QWidget* parent) { frmpropsh(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnulsl"), [](AppContext& c, QWidget* parent) { frmkllsll(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnulslcalc"), [](AppContext& c, QWidget* parent) { frmlslc(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnuap"), [](AppContext& c, QWidget* parent) { frmap(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnudbd"), [](AppContext& c, QWidget* parent) { frmdydte(c, parent).exec(); });
    catalog.Add(QStringLiteral("mnucadd"), [](AppContext& c, QWidget* parent) { frmcadd(c, parent).exec(); });

    // ---- supplier and data files: mncv, mnuer, mnurl ----
    InstallSupplierWindows(catalog);
    catalog.Add(QStringLiteral("mnurl"), [](AppContext& c, QWidget* parent) { frmrelocate(c, parent).exec(); });
}

void InstallProgram(WindowCatalog& catalog) {
    InstallWindows(catalog);
}

}  // namespace kaltor
