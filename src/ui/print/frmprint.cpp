#include "frmprint.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "printoutput.h"
#include "qtprintdevice.h"
#include "shell/messages.h"
#include "shell/startup.h"

namespace kaltor {

frmPrint::frmPrint(AppContext& context, QWidget* parent, std::unique_ptr<PrintDevice> device,
                   PreparedReport report)
    : KaltorDialog(context, parent), device_(std::move(device)), report_(std::move(report)) {
    setObjectName("frmPrint");
    setWindowTitle("PRINT REPORT");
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

PrintDevice& frmPrint::Device() {
    if (output_) return output_->Device();
    return *device_;
}

bool frmPrint::ChooseOutput() {
    if (device_) return true;
    // A report that cannot be had is named by the layout, before any printer is asked for.
    if (!report_.Known()) {
        device_ = std::make_unique<QtPrintDevice>(QString(), ToQt(Session().productName), this);
        return true;
    }
    output_ = PrintOutput::Choose(Context(), this, ToQt(Session().productName));
    if (output_) return true;
    Session().report.reportWidth = -1;
    return false;
}

int frmPrint::exec() {
    GetPlatform().SetBusy(false);
    if (!ChooseOutput()) return QDialog::Rejected;
    PrintSettings settings = ReadPrintSettings(Settings(Session()), Session().productName);
    // A PDF file has no print setup dialog to ask with: "Other" prints it as it stands.
    const int orientation = Session().orientationChoice;
    const bool toPdf = output_ && output_->ToPdf();
    if (toPdf && orientation == -1) Session().orientationChoice = 0;
    outcome_ = LayOutPage(Session(), GetPlatform(), Device(), settings, layout_, report_);
    Session().orientationChoice = orientation;
    if (outcome_ != LayoutOutcome::Ready) {
        if (toPdf) output_->DiscardPdf(Context(), "report", std::string());
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmPrint::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    if (started_ || outcome_ != LayoutOutcome::Ready) return;
    started_ = true;
    QTimer::singleShot(0, this, &frmPrint::PrintNow);
}

void frmPrint::PrintNow() {
    const bool toPdf = output_ && output_->ToPdf();
    engine_ = std::make_unique<ReportEngine>(Session(), GetPlatform(), report_);
    // Into a PDF file, one message names the file and what became of it.
    if (toPdf) engine_->SetFailureMessages(false);
    if (!engine_->OpenReport()) {
        const std::string failure = engine_->Failure();
        engine_.reset();
        if (toPdf) output_->DiscardPdf(Context(), "report", failure);
        done(QDialog::Rejected);
        return;
    }
    printing_ = true;
    status_->show();
    cancel_->show();
    result_ = PrintReport(*engine_, Device(), layout_,
                          [this](const std::string& text) { status_->setText(ToQt(text)); });
    printing_ = false;
    status_->hide();
    cancel_->hide();
    // The engine has named a failure of the spool or the generator already; a printer
    // that failed is named here.
    const bool engineFailed = engine_->Failed();
    engine_->CloseReport();
    engine_.reset();
    if (toPdf) {
        if (result_.failed)
            output_->DiscardPdf(Context(), "report", result_.error);
        else if (!output_->CommitPdf(Context(), "report", result_.pages, result_.aborted))
            result_.failed = true;
    } else if (result_.failed && !engineFailed) {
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
