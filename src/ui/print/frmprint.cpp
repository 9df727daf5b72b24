#include "frmprint.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "qtprintdevice.h"
#include "shell/messages.h"
#include "shell/startup.h"

namespace kaltor {

frmPrint::frmPrint(AppContext& context, QWidget* parent, std::unique_ptr<PrintDevice> device,
                   PreparedReport report)
    : KaltorDialog(context, parent), device_(std::move(device)), report_(std::move(report)) {
    setObjectName("frmPrint");
    setWindowTitle("PRINT REPORT");
    if (!device_) {
        device_ = std::make_unique<QtPrintDevice>(ToQt(PrinterForReports(Session(), GetPlatform())),
                                                  ToQt(Session().productName), this);
    }
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName("lblstatus");
    status_->setAlignment(Qt::AlignCenter);
    status_->setMinimumWidth(320);
    status_->hide();
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("cmdcancel");
    cancel_->hide();
    layout->addWidget(status_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &frmPrint::CancelPrinting);
}

frmPrint::~frmPrint() {
    if (engine_) engine_->CloseReport();
}

int frmPrint::exec() {
    GetPlatform().SetBusy(false);
    PrintSettings settings = ReadPrintSettings(Settings(Session()), Session().productName);
    outcome_ = LayOutPage(Session(), GetPlatform(), *device_, settings, layout_, report_);
    if (outcome_ != LayoutOutcome::Ready) return QDialog::Rejected;
    return QDialog::exec();
}

void frmPrint::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    if (started_ || outcome_ != LayoutOutcome::Ready) return;
    started_ = true;
    QTimer::singleShot(0, this, &frmPrint::PrintNow);
}

void frmPrint::PrintNow() {
    engine_ = std::make_unique<ReportEngine>(Session(), GetPlatform(), report_);
    if (!engine_->OpenReport()) {
        engine_.reset();
        done(QDialog::Rejected);
        return;
    }
    printing_ = true;
    status_->show();
    cancel_->show();
    result_ = PrintReport(*engine_, *device_, layout_, [this](const std::string& text) {
        status_->setText(ToQt(text));
    });
    printing_ = false;
    status_->hide();
    cancel_->hide();
    // The engine has named a failure of the spool or the generator already; a printer
    // that failed is named here.
    const bool engineFailed = engine_->Failed();
    engine_->CloseReport();
    engine_.reset();
    if (result_.failed && !engineFailed) {
        GetPlatform().Beep();
        ShowError(GetPlatform(), Session(),
                  JoinLines({"The report could not be printed", "Due to error " + result_.error}));
    }
    done(result_.failed ? QDialog::Rejected : QDialog::Accepted);
}

void frmPrint::CancelPrinting() { Session().report.abortRequested = true; }

void frmPrint::reject() {
    // Closing the window while it prints acts as Cancel; the loop then closes it.
    if (printing_) {
        CancelPrinting();
        return;
    }
    KaltorDialog::reject();
}

}  // namespace kaltor
