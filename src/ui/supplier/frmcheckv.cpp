/*
 * Checks whether the installed version is the one the supplier's server lists. The first showing
 * queues Activate. Activate offers the server set-up when the settings name no usable server, asks
 * the user to confirm the connection, then runs Check. Check fetches through the FileFetcher given
 * to the constructor, using the server settings, the password file derived from the settings path
 * and the session's version. It shows the outcome in the message label, or closes the window on
 * failure. Server Set-up reruns Check with the newly saved settings, and Web Page closes the
 * window when the user answers Yes.
 */
#include "frmcheckv.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frmversetup.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"
#include "shell/supplierdetails.h"
#include "shell/webpage.h"
#include "supplier/netrc.h"
#include "supplier/versioncheck.h"
#include "supplier/versionfile.h"
#include "supplier/versionsettings.h"

namespace kaltor {

frmcheckv::frmcheckv(AppContext& context, FileFetcher& fetcher, QWidget* parent)
    : KaltorDialog(context, parent), fetcher_(fetcher) {
    setObjectName(QStringLiteral("frmcheckv"));
    setWindowTitle(QStringLiteral("Version Checker"));

    auto* product = new QLabel(ToQt(Session().productName), this);
    product->setObjectName(QStringLiteral("lblcheck"));
    product->setAlignment(Qt::AlignCenter);
    // A copy of the label's font, enlarged and bold, for the product name heading.
    QFont big = product->font();
    big.setPointSize(28);
    big.setBold(true);
    product->setFont(big);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("f3dcheck"));
    message_ = new QLabel(QStringLiteral("Checking Version Number"), frame);
    message_->setObjectName(QStringLiteral("p3dcheck"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setMinimumHeight(140);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The message keeps its own lines and stays in the middle of a maximised window.
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addStretch();
    frameLayout->addWidget(message_);
    frameLayout->addStretch();

    auto* web = new QPushButton(QStringLiteral("&Web Page"), this);
    web->setObjectName(QStringLiteral("cm3dweb"));
    web->setAutoDefault(false);
    connect(web, &QPushButton::clicked, this, &frmcheckv::WebPage);
    auto* setup = new QPushButton(QStringLiteral("Server &Set-up"), this);
    setup->setObjectName(QStringLiteral("cmdsetup"));
    setup->setAutoDefault(false);
    connect(setup, &QPushButton::clicked, this, &frmcheckv::SetUp);
    auto* exit = new QPushButton(QStringLiteral("&Exit"), this);
    exit->setObjectName(QStringLiteral("cmdcancel"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(web);
    buttons->addWidget(setup);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(560, 360);
}

void frmcheckv::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    // showEvent runs again whenever the window is shown anew, so the flag keeps the question to
    // the first time.
    if (activated_) return;
    activated_ = true;
    // Asked once the window is on screen, so the question stands over it.
    QTimer::singleShot(0, this, &frmcheckv::Activate);
}

void frmcheckv::Fail(const std::string& text) {
    ShowWarning(GetPlatform(), Session(), text);
    reject();
}

void frmcheckv::Activate() {
    VersionSource source = ReadVersionSource(Settings(Session()));
    // Without a server there is nothing to connect to: the user is offered the set-up
    // instead of the question about connecting.
    if (!source.problem.empty()) {
        // Declining or cancelling the set-up closes the checker.
        if (!OfferSetUp(source)) {
            reject();
            return;
        }
        // Reread so the check uses what the set-up just saved.
        source = ReadVersionSource(Settings(Session()));
    }
    const std::string& name = Session().productName;
    const std::string& nl = Session().lineSeparator;
    // One paragraph, so that the box wraps it evenly.
    const MessageAnswer answer = Ask(
        GetPlatform(), Session(), MessageKind::WarningQuestion, MessageButtons::YesNo,
        "Using " + name +
            " to access the Quorel Website may cause problems if you have Firewall software on your "
            "system. It may cause your system to hang. If it does, you may need to press Ctrl +Alt "
            "+Del to exit " +
            name + "." + nl + nl + "Do you want to continue with this option?");
    // Only No closes the window; Yes goes on to the check.
    if (answer == MessageAnswer::No) {
        reject();
        return;
    }
    Check(source);
}

bool frmcheckv::OfferSetUp(const VersionSource& source) {
    const std::string& nl = Session().lineSeparator;
    const std::string why = source.noServer ? "No version server has been set up, so the version cannot be checked."
                                            : source.problem;
    if (Ask(GetPlatform(), Session(), MessageKind::Question, MessageButtons::YesNo,
            why + nl + nl + "Do you want to set up the version server now?", MessageAnswer::Yes) != MessageAnswer::Yes)
        return false;
    return frmversetup(Context(), this).exec() == QDialog::Accepted;
}

void frmcheckv::SetUp() {
    if (frmversetup(Context(), this).exec() != QDialog::Accepted) return;
    // A previous Different result left the label left-aligned, so the centring and the waiting
    // text are restored before the new check.
    message_->setAlignment(Qt::AlignCenter);
    message_->setText(QStringLiteral("Checking Version Number"));
    Check(ReadVersionSource(Settings(Session())));
}

void frmcheckv::Check(const VersionSource& source) {
    VersionCheck check;
    {
        BusyPointer busy(GetPlatform());
        check = CheckVersion(fetcher_, source, PasswordFileFor(Session().settingsPath), Session().version,
                             Session().dataFileExtension);
    }
    switch (check.status) {
    // Failed shows one warning and closes the window; the other results stay on screen.
    case VersionCheckStatus::Failed: return Fail(check.message);
    case VersionCheckStatus::Unlisted: message_->setText(ToQt(check.message)); return;
    case VersionCheckStatus::Current: message_->setText(ToQt(CurrentVersionMessage())); return;
    case VersionCheckStatus::Different:
        // The version comparison message spans several lines, so it is left-aligned. SetUp
        // restores the centring for the next check.
        message_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        message_->setText(ToQt(OtherVersionMessage(Trim(Session().version), check.listed, Session().lineSeparator)));
        return;
    }
}

void frmcheckv::WebPage() {
    SupplierDetails supplier;
    supplier.Read(Session().programDirectory + "sup.txt");
    // Field 7 of the supplier file holds the web text. On Yes this window closes as accepted.
    if (AskAndOpenSupplierWeb(Context(), supplier.Field(7)) == MessageAnswer::Yes) accept();
}

}  // namespace kaltor
