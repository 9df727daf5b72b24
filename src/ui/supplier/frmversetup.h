#pragma once
#include "base/kaltordialog.h"
#include "supplier/versionsettings.h"

class QLineEdit;

namespace kaltor {

// "Set Up Version Check Server": the server the version checker asks, its port, the
// account, the folder of the version file, the time it waits and, for SFTP, the
// known-hosts file, kept in the "VersionCheck" settings. The password stays in the
// password file, which this window names but never writes.
class frmversetup : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmversetup(AppContext& context, QWidget* parent = nullptr);

private:
    void Ok();
    QLineEdit* BoxOf(VersionKey key) const;

    QLineEdit* txtserver = nullptr;
    QLineEdit* txtport = nullptr;
    QLineEdit* txtaccount = nullptr;
    QLineEdit* txtfolder = nullptr;
    QLineEdit* txttimeout = nullptr;
    QLineEdit* txtknownhosts = nullptr;
    QLineEdit* txtcafile = nullptr;
};

}  // namespace kaltor
