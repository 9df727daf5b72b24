/*
 * Edits the version server settings. The constructor fills one box per setting from
 * ReadVersionSettings, with a placeholder telling what a blank box means. Ok trims every box and
 * has CheckVersionSettings judge the values. On a problem it warns, moves focus to the box at
 * fault and keeps the window open. Only valid values are written, and the window is accepted only
 * when the write succeeds. frmcheckv rereads the settings after an accepted run.
 */
#include "frmversetup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "settingsboxes.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"
#include "supplier/netrc.h"

namespace kaltor {

frmversetup::frmversetup(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmversetup"));
    setWindowTitle(QStringLiteral("Set Up Version Check Server"));
    const VersionSettings settings = ReadVersionSettings(Settings(Session()));

    // Every box takes at most 255 characters.
    txtserver = SettingsBox(this, "txtserver", settings.server, 255,
                            QStringLiteral("for example sftp://files.example.com.au"));
    txtport = SettingsBox(this, "txtport", settings.port, 255,
                          QStringLiteral("blank: 21 for ftp and ftps, 22 for sftp"));
    txtaccount = SettingsBox(this, "txtaccount", settings.account, 255, QStringLiteral("blank: anonymous FTP"));
    txtfolder = SettingsBox(this, "txtfolder", settings.folder, 255, QStringLiteral("blank: the account's own folder"));
    txttimeout = SettingsBox(this, "txttimeout", settings.timeout, 255, QStringLiteral("blank: 10"));
    txtknownhosts = SettingsBox(this, "txtknownhosts", settings.knownHosts, 255,
                                QStringLiteral("blank: ~/.ssh/known_hosts"));
    txtcafile = SettingsBox(this, "txtcafile", settings.caFile, 255,
                            QStringLiteral("blank: the system's certificate authorities"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Server:"), txtserver);
    fields->addRow(QStringLiteral("&Port:"), txtport);
    fields->addRow(QStringLiteral("&Account:"), txtaccount);
    fields->addRow(QStringLiteral("&Folder:"), txtfolder);
    fields->addRow(QStringLiteral("&Timeout (seconds, 2 to 60):"), txttimeout);
    fields->addRow(QStringLiteral("&Known hosts file (sftp only):"), txtknownhosts);
    fields->addRow(QStringLiteral("CA c&ertificates file (ftp and ftps only):"), txtcafile);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdcancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmversetup::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SettingsNote(this, QStringLiteral("The version checker fetches the file version.txt from your "
                                                        "supplier's server. Enter the server as your supplier gave it: "
                                                        "ftp://, ftps:// or sftp:// followed by the host name.")));
    layout->addLayout(fields);
    layout->addWidget(
        SettingsNote(this, ToQt("An account's password is not kept here but in the password file " +
                                PasswordFileFor(Session().settingsPath).string() +
                                ", which only you may read (see the manual). A password is sent only over an encrypted "
                                "connection: sftp, ftps, or ftp from a server that offers TLS.")));
    layout->addStretch();
    layout->addLayout(buttons);
    SetEnterChain({txtserver, txtport, txtaccount, txtfolder, txttimeout, txtknownhosts, txtcafile, ok});
    // The width is fixed at 600 while the height follows the layout's wanted size, so the wrapped
    // notes fit.
    resize(600, sizeHint().height());
}

// Maps the setting named by CheckVersionSettings to its box. The known-hosts and certificate boxes
// have no key here, and None gives null, so in those cases focus stays where it is.
QLineEdit* frmversetup::BoxOf(VersionKey key) const {
    switch (key) {
    case VersionKey::Server: return txtserver;
    case VersionKey::Port: return txtport;
    case VersionKey::Account: return txtaccount;
    case VersionKey::Folder: return txtfolder;
    case VersionKey::Timeout: return txttimeout;
    case VersionKey::None: break;
    }
    return nullptr;
}

void frmversetup::Ok() {
    const auto trimmed = [](const QLineEdit* box) { return Trim(FromQt(box->text())); };
    // The initialisation is positional, so the order of the boxes must follow the member order of
    // VersionSettings.
    const VersionSettings values{trimmed(txtserver),  trimmed(txtport),       trimmed(txtaccount), trimmed(txtfolder),
                                 trimmed(txttimeout), trimmed(txtknownhosts), trimmed(txtcafile)};
    const VersionSource source = CheckVersionSettings(values);
    // Nothing is written until every value passes. A missing server gets a short prompt in place
    // of the checker's own text.
    if (!source.problem.empty()) {
        const std::string text = source.noServer ? "Enter the version server your supplier gave you." : source.problem;
        ValidationWarning(GetPlatform(), Session(), text);
        if (QLineEdit* box = BoxOf(source.problemKey)) box->setFocus(Qt::OtherFocusReason);
        return;
    }
    IniFile settings = Settings(Session());
    std::string error;
    // On a failed write the window stays open so the entries are not lost.
    if (!WriteVersionSettings(settings, values, &error)) {
        ShowWarning(GetPlatform(), Session(), "The version server could not be saved: " + error);
        return;
    }
    accept();
}

}  // namespace kaltor
