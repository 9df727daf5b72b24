/*
 * Builds the main menu window: menus of calculator and utility entries, a large heading, the
 * selected printer's name and a Help button. Every entry goes through AddEntry, which enables it
 * only when the window catalog has an opener for its name, and its trigger calls OpenEntry with
 * that name. OpenEntry runs the opener and reports errors. It then refreshes state the opened
 * window may have changed. The Exit action on the bar rejects the dialog.
 */
#include "frmklmain.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "base/opendocument.h"
#include "shell/messages.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// These are the Display, Print and Text File entries of the Print Manual submenu. The Mode entry
// is not among them, so it neither sets the report mode nor has its errors ignored.
bool IsManualEntry(const QString& name) {
    return name == QLatin1String("mnudispm") || name == QLatin1String("mnuprtm") ||
           name == QLatin1String("mnutxt");
}

}  // namespace

frmKlmain::frmKlmain(AppContext& context, const WindowCatalog& catalog, QWidget* parent)
    : KaltorDialog(context, parent), catalog_(catalog) {
    setObjectName(QStringLiteral("frmKlmain"));
    setWindowTitle(ToQt(Session().productName));

    auto* bar = new QMenuBar(this);
    QMenu* loans = bar->addMenu(QStringLiteral("&Loan Calculations"));
    loans->setObjectName(QStringLiteral("mnuloans"));
    AddCalculatorEntries(loans, CalculatorMenu::Loans);

    QMenu* other = bar->addMenu(QStringLiteral("&Other Functions"));
    other->setObjectName(QStringLiteral("mnuother"));
    AddCalculatorEntries(other, CalculatorMenu::Other);

    QMenu* utilities = bar->addMenu(QStringLiteral("&Utilities"));
    utilities->setObjectName(QStringLiteral("mnuutil"));
    AddEntry(utilities, "mnusysut", QStringLiteral("&System Utilities"));
    AddEntry(utilities, "mnupselect", QStringLiteral("&Printer Selection"));
    AddEntry(utilities, "mnupageset", QStringLiteral("P&age Setup"));
    AddEntry(utilities, "mnusetdate", QStringLiteral("Set Today's &Date"));
    AddEntry(utilities, "mnurl", QStringLiteral("Relocate Data Files"));
    AddEntry(utilities, "mnud7ye", QStringLiteral("Division 7A &Year End"));
    QMenu* manual = utilities->addMenu(QStringLiteral("Print &Manual"));
    manual->setObjectName(QStringLiteral("mnuprintman"));
    AddEntry(manual, "mnudispm", QStringLiteral("&Display"));
    AddEntry(manual, "mnuprtm", QStringLiteral("&Print "));
    AddEntry(manual, "mnutxt", QStringLiteral("&Text File"));
    AddEntry(manual, "txtmode", QStringLiteral("&Mode"));

    auto* exit = new QAction(QStringLiteral("&Exit"), bar);
    exit->setObjectName(QStringLiteral("mnuexit"));
    bar->addAction(exit);
    // Exit sits directly on the menu bar, not inside a menu, and rejects the dialog.
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    auto* heading = new QLabel(ToQt(Session().productName), this);
    heading->setObjectName(QStringLiteral("lblheading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont big = heading->font();
    big.setPointSize(40);
    big.setBold(true);
    heading->setFont(big);
    heading->setMinimumSize(480, 160);

    auto* printerCaption = new QLabel(QStringLiteral("Currently Selected Printer"), this);
    printerCaption->setObjectName(QStringLiteral("lblprinter"));
    printerCaption->setAlignment(Qt::AlignCenter);
    auto* printer = new QLabel(this);
    printer->setObjectName(QStringLiteral("lblprtname"));
    printer->setAlignment(Qt::AlignCenter);

    auto* help = new QPushButton(QStringLiteral("&HELP"), this);
    help->setObjectName(QStringLiteral("cmdhelp"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(Context(), this); });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(heading, 1);
    layout->addWidget(printerCaption);
    layout->addWidget(printer);
    layout->addWidget(help, 0, Qt::AlignHCenter);

    // The printer check runs first, so the label filled next shows the printer as the check leaves
    // it.
    CheckApplicationPrinter(Session(), GetPlatform());
    RefreshPrinterLabel();
}

QAction* frmKlmain::AddEntry(QMenu* menu, const char* name, const QString& caption) {
    auto* action = new QAction(caption, menu);
    const QString entry = QString::fromLatin1(name);
    action->setObjectName(entry);
    // Disabled entries stay visible. OpenEntry repeats the lookup, so triggering a disabled entry
    // anyway does nothing.
    action->setEnabled(catalog_.Find(entry) != nullptr);
    menu->addAction(action);
    // The name is captured by value, because entry ends with this call.
    connect(action, &QAction::triggered, this, [this, entry] { OpenEntry(entry); });
    return action;
}

// The calculators' entries of the menu, from their lines in calculators/calculatorlist.h.
void frmKlmain::AddCalculatorEntries(QMenu* menu, CalculatorMenu which) {
    for (const CalculatorPlace& place : CalculatorPlacesIn(which))
        AddEntry(menu, place.menuEntry, QString::fromUtf8(place.caption));
}

void frmKlmain::OpenEntry(const QString& name) {
    const WindowOpener* opener = catalog_.Find(name);
    if (!opener) return;
    SessionState& session = Session();
    const bool manual = IsManualEntry(name);
    // Report mode 6 is set before the opener runs and is not set back afterwards.
    if (manual) session.report.reportMode = 6;
    try {
        (*opener)(Context(), this);
    } catch (const std::exception& e) {
        // A failure inside the manual's windows is ignored; elsewhere it is reported.
        if (!manual) ShowError(GetPlatform(), session, JoinLines({"An Error Has Occurred", "", e.what()}));
    } catch (...) {
        // Exceptions not derived from std::exception are handled the same way, but with no detail
        // text.
        if (!manual) ShowError(GetPlatform(), session, "An Error Has Occurred");
    }
    // After System Utilities, the session's work directory is read again from where it is stored,
    // because that window may have changed it.
    if (name == QLatin1String("mnusysut")) session.workDirectory = ReadWorkDirectory(session);
    // The printer may have been changed by the window just closed.
    RefreshPrinterLabel();
}

}  // namespace kaltor
