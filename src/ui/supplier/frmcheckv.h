#pragma once
#include "base/kaltordialog.h"
#include "supplier/transport.h"

class QLabel;

namespace kaltor {

// "Version Checker": fetches the version file from the server named in the
// settings and says whether the installed version is the one listed there.
class frmcheckv : public KaltorDialog {
    Q_OBJECT
public:
    frmcheckv(AppContext& context, FileFetcher& fetcher, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Activate();
    // Says why no server can be asked and offers the set-up; true when the user set one up.
    bool OfferSetUp(const VersionSource& source);
    // "Server Set-up": a new server is checked at once.
    void SetUp();
    void Check(const VersionSource& source);
    // Closes the window after the one warning a failed check gives.
    void Fail(const std::string& text);
    void WebPage();

    FileFetcher& fetcher_;
    bool activated_ = false;
    QLabel* message_ = nullptr;
};

}  // namespace kaltor
