#pragma once
#include "base/kaltordialog.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace kaltor {

// "Set Up Email Address Parameters": the mail server, its port, the user's
// return address and a default address, kept in the "Email" settings.
class SetupForm : public KaltorDialog {
    Q_OBJECT
public:
    explicit SetupForm(AppContext& context, QWidget* parent = nullptr);

private:
    void CommonServerChosen(QListWidgetItem* item);
    void Ok();

    QLineEdit* server_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* defaultEmail_ = nullptr;
    QListWidget* common_ = nullptr;
};

}  // namespace kaltor
