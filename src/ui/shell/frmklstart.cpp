/*
 * Builds the start window that stays open for the run: a menu bar whose entries open catalog
 * windows, a large product heading, a version panel and a Web Page button. AddEntry names each
 * entry. Except for Help Contents and Exit, it enables the entry by catalog lookup and routes it
 * to OpenEntry, or to SendEmail for the email entry. Key presses that reach eventFilter from this
 * window's widgets, or keyPressEvent on the window itself, are tested by OpensMainMenu; when it
 * agrees, they open the "mnuenter" entry. The first show queues a one-time warning about an
 * unreadable settings file.
 */
#include "frmklstart.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "base/opendocument.h"
#include "shell/messages.h"
#include "shell/startup.h"
#include "supplierdetails.h"
#include "webpage.h"

namespace kaltor {

namespace {

// These keys only change the state of other keys, so pressing one alone must not open the main
// menu.
bool IsModifierOnly(int key) {
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

}  // namespace

frmKlstart::frmKlstart(AppContext& context, const WindowCatalog& catalog, QWidget* parent)
    : KaltorDialog(context, parent), catalog_(catalog) {
    setObjectName(QStringLiteral("frmKlstart"));
    const QString title = ToQt(Session().productName + " Version " + Session().version);
    setWindowTitle(title);

    auto* bar = new QMenuBar(this);
    AddEntry(bar, "mnuenter", QStringLiteral("&Enter Kaltor"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuhelp"));
    // AddEntry leaves Help Contents unconnected, so this help call is its only action.
    connect(AddEntry(help, "mnuhlpcon", QStringLiteral("Help &Contents")), &QAction::triggered, this,
            [this] { ShowHelp(Context(), this); });
    AddEntry(help, "mncv", QStringLiteral("Check Version"));
    AddEntry(help, "mnuabout", QStringLiteral("&About"));
    AddEntry(help, "mnuer", QStringLiteral("Send an Email to &Us"));
    AddEntry(help, "mnurl", QStringLiteral("Relocate Data Files"));
    connect(AddEntry(bar, "mnuexit", QStringLiteral("E&xit")), &QAction::triggered, this,
            &frmKlstart::EndProgram);

    auto* picture = new QLabel(ToQt(Session().productName), this);
    picture->setObjectName(QStringLiteral("lblproduct"));
    picture->setAlignment(Qt::AlignCenter);
    QFont big = picture->font();
    big.setPointSize(48);
    big.setBold(true);
    picture->setFont(big);
    picture->setMinimumSize(520, 220);

    auto* panel = new QLabel(title, this);
    panel->setObjectName(QStringLiteral("pnlversion"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* web = new QPushButton(QStringLiteral("&Web Page"), this);
    web->setObjectName(QStringLiteral("cm3dweb"));
    web->setAutoDefault(false);
    connect(web, &QPushButton::clicked, this, &frmKlstart::WebPage);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(picture, 1);
    layout->addWidget(panel);
    layout->addWidget(web, 0, Qt::AlignHCenter);
}

QAction* frmKlstart::AddEntry(QWidget* menu, const char* name, const QString& caption) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    const QString entry = action->objectName();
    // Help Contents and Exit stay enabled whatever the catalog holds and get no OpenEntry
    // connection; their callers connect them instead.
    if (entry == QLatin1String("mnuhlpcon") || entry == QLatin1String("mnuexit")) return action;
    // Entries whose window is not part of this program stay visible but disabled.
    action->setEnabled(catalog_.Find(entry) != nullptr);
    if (entry == QLatin1String("mnuer"))
        connect(action, &QAction::triggered, this, &frmKlstart::SendEmail);
    else
        connect(action, &QAction::triggered, this, [this, entry] { OpenEntry(entry); });
    return action;
}

void frmKlstart::EndProgram() { reject(); }

void frmKlstart::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    // shown_ makes the check run on the first show only, not each time the window is shown again
    // after being hidden.
    if (shown_) return;
    shown_ = true;
    // A settings file that cannot be read (a folder, a FIFO ...) has left every setting
    // at its default; the user is told once, when the program has come up.
    QTimer::singleShot(0, this, [this] {
        if (const auto problem = Settings(Session()).Problem()) ShowWarning(GetPlatform(), Session(), *problem);
    });
}

void frmKlstart::OpenEntry(const QString& name) {
    const WindowOpener* opener = catalog_.Find(name);
    if (!opener) return;
    try {
        (*opener)(Context(), this);
    } catch (const std::exception& e) {
        // Only std::exception is caught here, and its text is shown under the error heading.
        ShowError(GetPlatform(), Session(), JoinLines({"An Error Has Occurred", "", e.what()}));
    }
}

void frmKlstart::SendEmail() {
    const MessageAnswer answer = GetPlatform().ShowMessage(
        MessageKind::WarningQuestion, MessageButtons::YesNo, Session().messageTitle,
        JoinLines({"The option you have selected will send an Email to",
                   "your supplier. It also expects that you have nominated an",
                   "SMTP server and return Email address using 'Email Setup'.", "",
                   "Do you want to continue with this option?"}));
    // Any answer other than No continues to the catalog's email window.
    if (answer != MessageAnswer::No) OpenEntry(QStringLiteral("mnuer"));
}

void frmKlstart::WebPage() {
    SupplierDetails supplier;
    // The file is read again on each click, so changes to it show without a restart.
    supplier.Read(Session().programDirectory + "sup.txt");
    if (AskAndOpenSupplierWeb(Context(), supplier.Field(7)) == MessageAnswer::Yes) EndProgram();
}

bool frmKlstart::OpensMainMenu(const QKeyEvent* key) const {
    // F1 is the help key here as in every window.
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F1 || IsModifierOnly(key->key())) return false;
    // Tab moves between controls; Alt and Ctrl combinations are the menu accelerators.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // Plain keys and Shift combinations open the menu. For example, 'a' or Shift+'a' give true,
    // Ctrl+'a' gives false, and Return or Enter also give true.
    return !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
}

bool frmKlstart::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on widgets whose top-level window is this one count. Widgets in other
    // windows keep their keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The menu bar handles its own keys while the user walks the menus.
        if (widget->window() == this && !qobject_cast<QMenuBar*>(widget) &&
            OpensMainMenu(static_cast<QKeyEvent*>(event))) {
            OpenEntry(QStringLiteral("mnuenter"));
            // Returning true stops the key from reaching the widget.
            return true;
        }
    }
    return KaltorDialog::eventFilter(watched, event);
}

void frmKlstart::keyPressEvent(QKeyEvent* event) {
    if (OpensMainMenu(event)) {
        OpenEntry(QStringLiteral("mnuenter"));
        event->accept();
        return;
    }
    // Keys that OpensMainMenu refuses, Esc among them, go to the base dialog's handling.
    KaltorDialog::keyPressEvent(event);
}

}  // namespace kaltor
