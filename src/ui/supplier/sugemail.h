#pragma once
#include <string>

#include "base/kaltordialog.h"
#include "supplier/emailsettings.h"
#include "supplier/supportemail.h"
#include "supplier/transport.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kaltor {

// "Send an Email to Supplier": a support query or an enhancement request, sent
// through the user's SMTP server or handed to the desktop's own mail program.
class sugemail : public KaltorDialog {
    Q_OBJECT
public:
    sugemail(AppContext& context, MailTransport& transport, QWidget* parent = nullptr);

    // The supplier's address the window sends to (field 10 of the supplier file).
    const std::string& SupplierAddress() const { return supplierAddress_; }

    void done(int result) override;
    // Esc, Cancel and the window's close button: a message the user has typed is only
    // thrown away when the user agrees.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AskForMissingSettings();
    void KindChosen(EmailKind kind);
    void Send();
    bool SendBySmtp(const SupportEmail& email);
    bool SendByMailProgram(const SupportEmail& email);
    void ShowStatus(const QString& text);
    void FocusOn(EmailField field);
    // The message is no longer the default text of its kind.
    bool MessageEdited();

    MailTransport& transport_;
    EmailKind kind_ = EmailKind::Support;
    EmailMethod method_ = EmailMethod::Smtp;
    std::string supplierAddress_;
    bool opened_ = false;

    QPlainTextEdit* message_ = nullptr;
    QRadioButton* support_ = nullptr;
    QRadioButton* enhance_ = nullptr;
    QRadioButton* smtp_ = nullptr;
    QRadioButton* mapi_ = nullptr;
    QLineEdit* clientCode_ = nullptr;
    QLineEdit* returnAddress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* scan_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kaltor
