/*
 * Edits the outgoing mail settings: SMTP server, return address, port and default recipient
 * address. The constructor fills the boxes from ReadEmailSettings and fills a list with common
 * SMTP servers. Double-clicking a list line copies its server into the server box and saves it at
 * once. Ok writes all four boxes through WriteEmailSettings and closes only when that succeeds.
 * Cancel after a double-click therefore still leaves the chosen server saved.
 */
#include "setupform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settingsboxes.h"
#include "shell/messages.h"
#include "shell/startup.h"
#include "supplier/emailsettings.h"
#include "supplier/netrc.h"

namespace kaltor {

SetupForm::SetupForm(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("SetupForm"));
    setWindowTitle(QStringLiteral("Set Up Email Address Parameters"));
    const EmailSettings settings = ReadEmailSettings(Settings(Session()));

    // All four boxes take at most 128 characters; the port box shows the stored service through
    // ServiceShown.
    server_ = SettingsBox(this, "SmtpServer", settings.smtpServer, 128);
    email_ = SettingsBox(this, "Email", settings.returnAddress, 128);
    port_ = SettingsBox(this, "SmtpPort", ServiceShown(settings.smtpService), 128);
    defaultEmail_ = SettingsBox(this, "txtemail", settings.defaultAddress, 128);

    auto* serverLabel = new QLabel(QStringLiteral("&SMTP Server:"), this);
    serverLabel->setBuddy(server_);
    auto* emailLabel = new QLabel(QStringLiteral("E&mail Address:"), this);
    emailLabel->setBuddy(email_);
    auto* portLabel = new QLabel(QStringLiteral("SMTP Po&rt:"), this);
    portLabel->setBuddy(port_);
    auto* defaultLabel = new QLabel(QStringLiteral("Default &Email"), this);
    defaultLabel->setBuddy(defaultEmail_);

    auto* fields = new QGridLayout;
    fields->addWidget(SettingsNote(this, QStringLiteral("Enter domain details for mail server (send only):")), 0, 0, 1,
                      3);
    fields->addWidget(serverLabel, 1, 0);
    fields->addWidget(server_, 1, 1);
    fields->addWidget(emailLabel, 2, 0);
    fields->addWidget(email_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Your Email (Return) Address"), this), 2, 2);
    fields->addWidget(SettingsNote(this, QStringLiteral("The following items are normally not required")), 3, 0, 1, 3);
    fields->addWidget(portLabel, 4, 0);
    fields->addWidget(port_, 4, 1);
    fields->addWidget(new QLabel(QStringLiteral("Normally not Changed"), this), 4, 2);
    fields->addWidget(defaultLabel, 5, 0);
    fields->addWidget(defaultEmail_, 5, 1);
    fields->addWidget(new QLabel(QStringLiteral("Address to send Emails to\nCan be left Blank"), this), 5, 2);
    // Only the box column takes spare width, so the labels and hints keep their size.
    fields->setColumnStretch(1, 1);

    auto* commonFrame = new QGroupBox(this);
    auto* commonLabel = new QLabel(QStringLiteral("Common SMTP Server &Addresses to Choose from"), commonFrame);
    common_ = new QListWidget(commonFrame);
    common_->setObjectName(QStringLiteral("lstcommon"));
    commonLabel->setBuddy(common_);
    for (const std::string& line : CommonSmtpServers()) common_->addItem(ToQt(line));
    connect(common_, &QListWidget::itemDoubleClicked, this, &SetupForm::CommonServerChosen);
    auto* commonLayout = new QVBoxLayout(commonFrame);
    commonLayout->addWidget(commonLabel);
    commonLayout->addWidget(common_, 1);
    commonLayout->addWidget(new QLabel(QStringLiteral("Double Click to Choose"), commonFrame));

    auto* notes = new QVBoxLayout;
    notes->addWidget(SettingsNote(this, QStringLiteral("Quorel lets you use either SMTP or MAPI emailing options. "
                                                       "Press F1 for HELP regarding these options.")));
    notes->addWidget(
        SettingsNote(this, QStringLiteral("The MAPI method (your desktop's own mail program) needs no SMTP "
                                          "address: any server name may be entered to complete this form.")));
    notes->addWidget(SettingsNote(this, ToQt("A server that asks for a login takes its user name and password from the "
                                             "password file " +
                                             PasswordFileFor(Session().settingsPath).string() + " (see the manual).")));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &SetupForm::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // The server list takes the extra height when the window grows.
    layout->addWidget(commonFrame, 1);
    layout->addLayout(notes);
    layout->addLayout(buttons);
    resize(620, 560);
}

void SetupForm::CommonServerChosen(QListWidgetItem* item) {
    if (!item) return;
    // ServerOfListLine picks the server out of a list line; a line that yields none changes
    // nothing.
    const std::string server = ServerOfListLine(FromQt(item->text()));
    if (server.empty()) return;
    server_->setText(ToQt(server));
    IniFile settings = Settings(Session());
    std::string error;
    // Saved straight away, separately from Ok, under the SMTPServerDomain key of the email
    // section.
    if (!settings.WriteText(kEmailSection, "SMTPServerDomain", server, &error))
        ShowWarning(GetPlatform(), Session(), "The mail server could not be saved: " + error);
}

void SetupForm::Ok() {
    IniFile settings = Settings(Session());
    std::string error;
    // The initialisation is positional: the order server, port, return address, default address
    // must follow the member order of EmailSettings. The texts go in as typed, untrimmed.
    const EmailSettings values{FromQt(server_->text()), FromQt(port_->text()), FromQt(email_->text()),
                               FromQt(defaultEmail_->text())};
    // A failed write shows the error and keeps the window open.
    if (!WriteEmailSettings(settings, values, &error)) {
        ShowWarning(GetPlatform(), Session(), "The Email settings could not be saved: " + error);
        return;
    }
    accept();
}

}  // namespace kaltor
