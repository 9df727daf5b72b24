/*
 * Builds and runs the dialog that sends a support call or an enhancement request to the supplier
 * address read from the supplier file. The constructor lays out the widgets, reads the stored
 * email method and fills in the default message for the current kind. Once the window is first
 * shown, it asks for a missing server or return address through SetupForm. Send gathers the fields
 * into a SupportEmail and checks it with CheckSupportEmail. It then hands the message either to
 * the injected MailTransport over SMTP or to the desktop mail program as a mailto address.
 * Whenever the dialog closes through done, the chosen method is written back to the settings.
 */
#include "sugemail.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include "setupform.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"
#include "shell/supplierdetails.h"
#include "supplier/netrc.h"

namespace kaltor {

namespace {

// Parented to the widget or group box it sits in, so Qt deletes it with that parent; the object
// name identifies it by name.
QRadioButton* Option(QWidget* parent, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

// Neither auto-default nor default, so pressing Enter in a text box of the dialog does not press
// this button.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// When and from where the message is sent: the local time with its offset, and
// a Message-ID no other message shares.
MailStamp StampNow(const std::string& returnAddress) {
    // One QDateTime is read and split, so the date, the time and the offset all come from the same
    // instant.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    MailStamp stamp;
    // offsetFromUtc is in seconds, so dividing by 60 gives minutes: 36000 seconds east of UTC
    // becomes 600, and 18000 seconds west becomes -300.
    stamp.date = MailDate(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), now.offsetFromUtc() / 60);
    const quint64 random = QRandomGenerator::global()->generate64();
    // The token is the milliseconds since the epoch, a dot, the random 64-bit number written in
    // base 36, and then ".kaltor". Two messages built in the same millisecond still differ in the
    // random part.
    const std::string token = std::to_string(now.toMSecsSinceEpoch()) + "." + QString::number(random, 36).toStdString() +
                              ".kaltor";
    stamp.messageId = MessageIdFor(token, returnAddress);
    return stamp;
}

}  // namespace

sugemail::sugemail(AppContext& context, MailTransport& transport, QWidget* parent)
    : KaltorDialog(context, parent), transport_(transport) {
    setObjectName(QStringLiteral("sugemail"));
    setWindowTitle(QStringLiteral("Send an Email to Supplier"));

    SupplierDetails supplier;
    // The supplier file lives in the program directory; the address is read once, here, and every
    // message and the "sent to" label use this copy.
    supplier.Read(Session().programDirectory + "sup.txt");
    // Field 10 holds the supplier's address, trimmed of surrounding spaces.
    supplierAddress_ = Trim(supplier.Field(10));
    const IniFile settings = Settings(Session());
    // Stored per product name; the method buttons below are checked from it, and done writes the
    // current value back.
    method_ = ReadEmailMethod(settings, Session().productName);

    auto* explanation = new QLabel(
        QStringLiteral("Use this window to email a support enquiry, or a suggestion for an enhancement of the "
                       "program, to your supplier. Choose the kind of message, type your message below, "
                       "fill in your Email address and your Client Code, and press Send Email."),
        this);
    explanation->setObjectName(QStringLiteral("Label1"));
    explanation->setWordWrap(true);

    support_ = Option(this, "c3dsupport", QStringLiteral("&Log Support Call"));
    enhance_ = Option(this, "c3denhance", QStringLiteral("Program &Enhancement Request"));
    // Support matches the initial value of kind_, for which the default message is built at the
    // end of the constructor.
    support_->setChecked(true);
    // Only clicked is connected, which Qt emits on user action and not on setChecked, so checking
    // a button from code never rewrites the message.
    connect(support_, &QRadioButton::clicked, this, [this] { KindChosen(EmailKind::Support); });
    connect(enhance_, &QRadioButton::clicked, this, [this] { KindChosen(EmailKind::Enhancement); });
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(support_);
    kinds->addWidget(enhance_);
    kinds->addStretch();

    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QStringLiteral("MsgText"));
    message_->setTabChangesFocus(true);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    message_->setFont(fixed);
    auto* messageLabel = new QLabel(QStringLiteral("Messa&ge"), this);
    messageLabel->setBuddy(message_);

    auto* method = new QGroupBox(QStringLiteral("Select Email Method"), this);
    method->setObjectName(QStringLiteral("f3dmethod"));
    smtp_ = Option(method, "o3dsmtp", QStringLiteral("SM&TP"));
    mapi_ = Option(method, "o3dmapi", QStringLiteral("M&API"));
    (method_ == EmailMethod::Mapi ? mapi_ : smtp_)->setChecked(true);
    // method_ follows each click at once, but it is only saved in done.
    connect(smtp_, &QRadioButton::clicked, this, [this] { method_ = EmailMethod::Smtp; });
    connect(mapi_, &QRadioButton::clicked, this, [this] { method_ = EmailMethod::Mapi; });
    auto* mapiNote = new QLabel(QStringLiteral("MAPI opens the message in your desktop's own mail program, "
                                               "where you check it and send it."),
                                method);
    mapiNote->setObjectName(QStringLiteral("lblmapi"));
    mapiNote->setWordWrap(true);
    auto* methodLayout = new QGridLayout(method);
    methodLayout->addWidget(smtp_, 0, 0);
    methodLayout->addWidget(mapi_, 1, 0);
    methodLayout->addWidget(mapiNote, 0, 1, 2, 1);
    methodLayout->setColumnStretch(1, 1);

    clientCode_ = new QLineEdit(this);
    clientCode_->setObjectName(QStringLiteral("txtquorelid"));
    // The client code is at most 7 characters; the box is capped at the width of ten "W"s so it
    // does not stretch with the window.
    clientCode_->setMaxLength(7);
    clientCode_->setMaximumWidth(clientCode_->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 10);
    auto* codeLabel = new QLabel(QStringLiteral("Client C&ode"), this);
    codeLabel->setBuddy(clientCode_);
    returnAddress_ = new QLineEdit(this);
    returnAddress_->setObjectName(QStringLiteral("txtye"));
    returnAddress_->setMaxLength(128);
    auto* returnLabel = new QLabel(QStringLiteral("&Your Email Address"), this);
    returnLabel->setBuddy(returnAddress_);
    // The address is fixed when the dialog is built; nothing later changes this label.
    auto* sendTo = new QLabel(ToQt("Email will be sent to: " + supplierAddress_), this);
    sendTo->setObjectName(QStringLiteral("lblemto"));

    auto* details = new QGridLayout;
    details->addWidget(codeLabel, 0, 0);
    details->addWidget(clientCode_, 0, 1);
    details->addWidget(returnLabel, 1, 0);
    details->addWidget(returnAddress_, 1, 1);
    details->addWidget(sendTo, 2, 0, 1, 2);
    details->addWidget(method, 0, 2, 3, 1);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(2, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    scan_ = new QLabel(this);
    scan_->setObjectName(QStringLiteral("pdscan"));
    scan_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    scan_->setAlignment(Qt::AlignCenter);
    // Hidden until Send shows it during a send, and hidden again before Send returns.
    scan_->hide();
    // The progress bar of the send stays hidden: the status text shows each step.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->hide();
    auto* indicator = new QFrame(bar);
    indicator->setObjectName(QStringLiteral("Indicator"));
    indicator->hide();

    send_ = Button(this, "cmdsend", QStringLiteral("&Send Email"));
    auto* setup = Button(this, "cmdemailsetup", QStringLiteral("Email SMTP Set&up"));
    cancel_ = Button(this, "cmdcancel", QStringLiteral("&Cancel"));
    connect(send_, &QPushButton::clicked, this, &sugemail::Send);
    // SetupForm runs modally on the stack. SendBySmtp rereads the settings at each send, so
    // whatever the form saves is used by the next SMTP send.
    connect(setup, &QPushButton::clicked, this, [this] { SetupForm(Context(), this).exec(); });
    // Cancel goes through the overridden reject, which asks before an edited message is discarded.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(send_);
    buttons->addWidget(setup);
    buttons->addStretch();
    buttons->addWidget(cancel_);

    SetEnterChain({clientCode_, returnAddress_, send_});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(kinds);
    layout->addWidget(messageLabel);
    // Stretch factor 1 gives the message box all the spare height when the window is resized.
    layout->addWidget(message_, 1);
    layout->addLayout(details);
    layout->addWidget(status_);
    layout->addWidget(scan_);
    layout->addWidget(bar);
    layout->addLayout(buttons);
    resize(720, 560);

    // This default text is what MessageEdited compares against to decide whether closing must ask
    // first.
    message_->setPlainText(ToQt(DefaultEmailMessage(kind_, Session().productName)));
}

void sugemail::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    // opened_ limits the settings check to the first show; hiding and showing the dialog again
    // does not reopen setup.
    if (opened_) return;
    opened_ = true;
    // The setup window opens over this one once it is on screen.
    QTimer::singleShot(0, this, &sugemail::AskForMissingSettings);
}

// The server is checked first and then the return address, and the settings are reread after each
// setup so the next check sees what was saved. If both are empty and the user fills in both the
// first time, setup opens only once; a return address still empty afterwards opens it a second
// time.
void sugemail::AskForMissingSettings() {
    EmailSettings settings = ReadEmailSettings(Settings(Session()));
    if (Trim(settings.smtpServer).empty()) {
        SetupForm(Context(), this).exec();
        settings = ReadEmailSettings(Settings(Session()));
    }
    if (Trim(settings.returnAddress).empty()) {
        SetupForm(Context(), this).exec();
        settings = ReadEmailSettings(Settings(Session()));
    }
    // The box starts from the stored return address, possibly empty; Send reads the box rather
    // than the settings, and nothing here writes the box back.
    returnAddress_->setText(ToQt(settings.returnAddress));
    // Typing goes under the heading, where the query belongs.
    message_->moveCursor(QTextCursor::End);
    message_->setFocus(Qt::OtherFocusReason);
}

void sugemail::KindChosen(EmailKind kind) {
    // Clicking the kind already chosen returns here and leaves the text untouched.
    if (kind == kind_) return;
    // The heading of the message changes with the kind; what the user typed stays.
    message_->setPlainText(ToQt(MessageForKind(FromQt(message_->toPlainText()), kind_, kind, Session().productName)));
    kind_ = kind;
}

bool sugemail::MessageEdited() {
    // The default text may use CRLF line ends while toPlainText returns "\n", so the default is
    // normalised first. An untouched message then compares equal.
    QString unedited = ToQt(DefaultEmailMessage(kind_, Session().productName));
    unedited.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return message_->toPlainText() != unedited;
}

void sugemail::reject() {
    // An unedited message closes without asking. Only a Yes answer discards; No, the default, or
    // any other answer puts the focus back in the message and keeps the dialog open.
    if (MessageEdited() && Ask(GetPlatform(), Session(), MessageKind::WarningQuestion, MessageButtons::YesNo,
                               "Your message has not been sent." + Session().lineSeparator + Session().lineSeparator +
                                   "Do you want to discard it?",
                               MessageAnswer::No) != MessageAnswer::Yes) {
        message_->setFocus(Qt::OtherFocusReason);
        return;
    }
    KaltorDialog::reject();
}

void sugemail::done(int result) {
    // Both accept and reject end in done, so the method is saved whether or not a message was
    // sent. A reject that returns early never reaches here.
    IniFile settings = Settings(Session());
    WriteEmailMethod(settings, Session().productName, method_);
    KaltorDialog::done(result);
}

void sugemail::ShowStatus(const QString& text) {
    status_->setText(text);
    // Shown at once: the send holds the event loop until it ends. Keys and clicks
    // wait until it has.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The supplier address has no box in this dialog, so for it, as for None, the focus stays where it
// is.
void sugemail::FocusOn(EmailField field) {
    switch (field) {
    case EmailField::Message: message_->setFocus(Qt::OtherFocusReason); break;
    case EmailField::ClientCode: clientCode_->setFocus(Qt::OtherFocusReason); break;
    case EmailField::ReturnAddress: returnAddress_->setFocus(Qt::OtherFocusReason); break;
    case EmailField::SupplierAddress:
    case EmailField::None: break;
    }
}

void sugemail::Send() {
    SupportEmail email;
    email.kind = kind_;
    email.clientCode = FromQt(clientCode_->text());
    // The return address is trimmed before it is checked and used as the SMTP sender; the client
    // code is taken as typed.
    email.returnAddress = Trim(FromQt(returnAddress_->text()));
    email.supplierAddress = supplierAddress_;
    email.message = FromQt(message_->toPlainText());
    // When the check finds a problem, its text is shown and its field gets the focus, and nothing
    // is sent.
    if (const EmailProblem problem = CheckSupportEmail(email, method_)) {
        ValidationWarning(GetPlatform(), Session(), problem.text);
        FocusOn(problem.field);
        return;
    }

    // Both buttons are disabled, so neither can be pressed while the send runs; ShowStatus lets
    // the window repaint without taking clicks.
    cancel_->setEnabled(false);
    send_->setEnabled(false);
    scan_->setText(QStringLiteral("Sending Enhancement Request"));
    scan_->show();
    // Each path shows its own message before returning false, so Send only restores the window.
    const bool sent = method_ == EmailMethod::Smtp ? SendBySmtp(email) : SendByMailProgram(email);
    // The empty text clears the last step shown during the send.
    ShowStatus(QString());
    cancel_->setEnabled(true);
    send_->setEnabled(true);
    if (!sent) {
        // The typed message stays, so the user can put the settings right and send again.
        scan_->hide();
        return;
    }
    // Only SMTP confirms here; the mail-program path already told the user in SendByMailProgram.
    if (method_ == EmailMethod::Smtp) {
        scan_->setText(QStringLiteral("Email Sent"));
        ShowInformation(GetPlatform(), Session(), "Email Sent to " + Trim(email.supplierAddress) + ".");
    }
    scan_->hide();
    // accept closes the dialog, and done then saves the method.
    accept();
}

bool sugemail::SendBySmtp(const SupportEmail& email) {
    // The settings are reread at each send, so changes made in setup since the dialog opened take
    // effect.
    const EmailSettings settings = ReadEmailSettings(Settings(Session()));
    SmtpRequest request;
    request.endpoint = ResolveSmtpEndpoint(settings.smtpServer, settings.smtpService);
    // A non-empty problem from ResolveSmtpEndpoint stops the send, and its text is shown as the
    // warning.
    if (!request.endpoint.problem.empty()) {
        ValidationWarning(GetPlatform(), Session(), request.endpoint.problem);
        return false;
    }
    const auto passwordFile = PasswordFileFor(Session().settingsPath);
    const PasswordLookup lookup = LookUpPassword(passwordFile, request.endpoint.host);
    // The send stops only when the password file is readable by others or cannot be read. Any
    // other state goes on, with a username and password only when the lookup found a login for the
    // host.
    if (lookup.state == PasswordFileState::ReadableByOthers || lookup.state == PasswordFileState::Unreadable) {
        ValidationWarning(GetPlatform(), Session(), PasswordFileProblem(passwordFile, lookup.state));
        return false;
    }
    if (lookup.login) {
        request.username = lookup.login->login;
        request.password = lookup.login->password;
    }
    request.sender = email.returnAddress;
    request.recipient = Trim(email.supplierAddress);
    // StampNow gives the message its Date and Message-ID at the moment it is built.
    request.message = BuildEmailMessage(email, StampNow(email.returnAddress));

    SmtpResult result;
    {
        // The block scopes the busy pointer, so it ends before any warning or error box below is
        // shown.
        BusyPointer busy(GetPlatform());
        // The transport reports each step through this callback, and ShowStatus repaints the
        // status line while the blocking Send runs. A header step carries its line number, shown
        // for example as "Header 3...".
        result = transport_.Send(request, [this](SmtpStep step, int line) {
            switch (step) {
            case SmtpStep::Connecting: ShowStatus(QStringLiteral("Connecting...")); break;
            case SmtpStep::Address: ShowStatus(QStringLiteral("Address...")); break;
            case SmtpStep::Header: ShowStatus(QStringLiteral("Header %1...").arg(line)); break;
            case SmtpStep::Message: ShowStatus(QStringLiteral("Message...")); break;
            case SmtpStep::Disconnecting: ShowStatus(QStringLiteral("Disconnecting...")); break;
            }
        });
    }
    if (result.failure == SmtpFailure::None) return true;
    const std::string text = SmtpFailureText(result, request);
    // A failure to connect is shown as a warning; any other failure beeps first and is shown as an
    // error. SmtpFailureText is given the request as well as the result.
    if (result.failure == SmtpFailure::Connect) {
        ShowWarning(GetPlatform(), Session(), text);
    } else {
        GetPlatform().Beep();
        ShowError(GetPlatform(), Session(), text);
    }
    return false;
}

bool sugemail::SendByMailProgram(const SupportEmail& email) {
    ShowStatus(QStringLiteral("Sending..."));
    // True means only that the desktop opened the mailto address; the user still has to send the
    // message from the mail program.
    if (!GetPlatform().OpenWebAddress(MailtoAddress(email))) {
        ShowWarning(GetPlatform(), Session(),
                    "No mail program could be opened on this desktop. Choose SMTP and set up your mail server "
                    "with Email SMTP Setup.");
        return false;
    }
    ShowInformation(GetPlatform(), Session(),
                    "Your mail program has opened the message to " + Trim(email.supplierAddress) + "." +
                        Session().lineSeparator + "Check it there and send it from your mail program.");
    return true;
}

}  // namespace kaltor
