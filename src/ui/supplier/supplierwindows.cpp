/*
 * Registers two menu entries with the window catalog. Each opener builds its network helper, a
 * curl file fetcher or a curl mail transport, on the stack. It then passes the helper by reference
 * to a modal dialog, so the helper outlives the dialog.
 */
#include "supplierwindows.h"

#include "base/windowcatalog.h"
#include "frmcheckv.h"
#include "net/curltransport.h"
#include "sugemail.h"

namespace kaltor {

void InstallSupplierWindows(WindowCatalog& catalog) {
    catalog.Add(QStringLiteral("mncv"), [](AppContext& context, QWidget* parent) {
        CurlFileFetcher fetcher;
        frmcheckv window(context, fetcher, parent);
        window.exec();
    });
    catalog.Add(QStringLiteral("mnuer"), [](AppContext& context, QWidget* parent) {
        CurlMailTransport transport;
        sugemail window(context, transport, parent);
        window.exec();
    });
}

}  // namespace kaltor
