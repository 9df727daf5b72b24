/*
 * Decides where one printout goes and runs the PDF route. Choose looks up the report printer and
 * keeps it when its page geometry can be read. Otherwise, after a "Printer Error" offer, or
 * directly for the PDF printer name, it asks for a file with AskForPdfFile. OpenPdf then chains a
 * SafeOutput, a SafeOutputDevice over it and a PdfPrintDevice over that. After printing, callers
 * finish with CommitPdf or DiscardPdf, and both drop the device before the stream. The chosen file
 * name is remembered for the run through SetPdfPrinterFile.
 */
#include "printoutput.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "base/qtplatform.h"
#include "pdf/pdfprintdevice.h"
#include "qtprintdevice.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/safeoutput.h"

namespace kaltor {

namespace {

// Converts a Qt path to the program's path text, then to the form shown in messages.
std::string ForMessage(const QString& path) { return PathForMessage(PathFromQt(path)); }

QString FirstProposal(const SessionState& session) {
    QDir folder(PathToQt(session.workDirectory));
    // An unset or missing work directory falls back to the user's home directory.
    if (session.workDirectory.empty() || !folder.exists()) folder = QDir::home();
    return folder.absoluteFilePath(QStringLiteral("KALTOR.pdf"));
}

// The printer (or the program's printer setting) is missing: "Printer Error" as ever,
// with a way on.
bool OfferPdfInstead(AppContext& context) {
    const SessionState& session = context.session;
    // Yes is the default answer, so pressing Enter takes the PDF route.
    const MessageAnswer answer = context.platform.ShowMessage(
        MessageKind::Error, MessageButtons::YesNo, session.messageTitle,
        JoinLines({"Printer Error", "Is the default printer correctly setup?", "", kPrintToPdfInstead}),
        MessageAnswer::Yes);
    return answer == MessageAnswer::Yes;
}

bool HasGeometry(PainterPrintDevice& device) {
    try {
        // A device that throws PrintDeviceError while measuring its page counts the same as one
        // with no geometry.
        return device.Geometry().has_value();
    } catch (const PrintDeviceError&) {
        return false;
    }
}

}  // namespace

std::optional<QString> AskForPdfFile(AppContext& context, QWidget* parent) {
    // The last file chosen in this run takes precedence over the work-directory default.
    QString proposal = PdfPrinterFile().isEmpty() ? FirstProposal(context.session) : PdfPrinterFile();
    // The pointer of a printout in progress must not hide the arrow the user needs here.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    std::optional<QString> chosen;
    // The loop makes a No to the overwrite question reopen the dialog, while Cancel breaks out
    // with nothing chosen.
    while (!chosen) {
        QFileDialog dialog(parent, QString::fromLatin1(kPdfPrinterName));
        dialog.setObjectName(QStringLiteral("dlgPdfFile"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        // Replacing a file is asked below, as for a text file, in the program's own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QFileInfo offered(proposal);
        dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) break;
        const QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
        // Remembered before the overwrite question, so a No reopens the dialog on the name just
        // picked.
        proposal = path;
        if (QFileInfo::exists(path)) {
            const MessageAnswer answer = context.platform.ShowMessage(
                MessageKind::WarningQuestion, MessageButtons::YesNo, context.session.messageTitle,
                "File Already Exists. Overwrite it?", MessageAnswer::No);
            if (answer != MessageAnswer::Yes) continue;
        }
        chosen = path;
    }
    // Pairs with the override set above; the loop leaves only through break or a chosen file, so
    // this is always reached.
    QApplication::restoreOverrideCursor();
    // Only a confirmed choice becomes the run's remembered PDF file.
    if (chosen) SetPdfPrinterFile(*chosen);
    return chosen;
}

PrintOutput::~PrintOutput() = default;

std::unique_ptr<PrintOutput> PrintOutput::Choose(AppContext& context, QWidget* parent, const QString& documentName) {
    std::unique_ptr<PrintOutput> out(new PrintOutput());
    const std::string printer = PrinterForReports(context.session, context.platform);
    // The PDF printer name skips the device probe and goes straight to asking for a file.
    if (printer != kPdfPrinterName) {
        auto device = std::make_unique<QtPrintDevice>(ToQt(printer), documentName, parent);
        if (HasGeometry(*device)) {
            out->device_ = std::move(device);
            return out;
        }
        // A real printer without readable geometry falls through to the PDF file only if the user
        // answers Yes.
        if (!OfferPdfInstead(context)) return nullptr;
    }
    const std::optional<QString> path = AskForPdfFile(context, parent);
    // A cancelled dialog or a file that cannot be opened ends the printout; OpenPdf has already
    // reported the latter.
    if (!path || !out->OpenPdf(context, *path, documentName)) return nullptr;
    return out;
}

bool PrintOutput::OpenPdf(AppContext& context, const QString& path, const QString& documentName) {
    // A non-null output_ is what makes ToPdf true, so it is reset again when opening fails.
    output_ = std::make_unique<SafeOutput>();
    if (!output_->Open(PathFromQt(path))) {
        ShowError(context.platform, context.session,
                  JoinLines({"Can not open output file " + ForMessage(path),
                             "Due to error " + Utf8ToCp1252(output_->Error())}));
        output_.reset();
        return false;
    }
    pdfFile_ = path;
    file_ = std::make_unique<SafeOutputDevice>(*output_);
    // The PDF device writes through file_, which writes through output_; the header's member order
    // destroys them device first.
    device_ = std::make_unique<PdfPrintDevice>(file_.get(), documentName);
    return true;
}

bool PrintOutput::CommitPdf(AppContext& context, const std::string& what, int pages, bool cancelled) {
    // The document is ended before its bytes are written out.
    device_.reset();
    file_.reset();
    // A failed commit goes to DiscardPdf with the error text, so the user is told and the earlier
    // file stays.
    if (!output_->Commit()) {
        DiscardPdf(context, what, Utf8ToCp1252(output_->Error()));
        return false;
    }
    const std::string path = ForMessage(pdfFile_);
    std::string text;
    if (cancelled) {
        // Example: cancelling after 3 pages gives "the 3 pages printed so far"; a count of 1 uses
        // the singular sentence.
        text = pages == 1 ? "Printing was cancelled: the page printed so far is in the PDF file"
                          : "Printing was cancelled: the " + std::to_string(pages) +
                                " pages printed so far are in the PDF file";
    } else {
        // The page count appears only above one page. Four pages give "The report (4 pages) was
        // printed to the PDF file"; one page gives the sentence without a count.
        text = "The " + what + (pages > 1 ? " (" + std::to_string(pages) + " pages)" : std::string()) +
               " was printed to the PDF file";
    }
    ShowInformation(context.platform, context.session, JoinLines({text, path}));
    return true;
}

void PrintOutput::DiscardPdf(AppContext& context, const std::string& what, const std::string& reason) {
    device_.reset();
    file_.reset();
    // Read before Discard, because the sentence about the earlier file applies only when an
    // existing file was being replaced.
    const bool replacing = output_->Kind() == OutputKind::ReplaceFile;
    output_->Discard();
    // An empty reason means the user has already been told, so no message is shown.
    if (reason.empty()) return;
    context.platform.Beep();
    std::string text = JoinLines(
        {"The " + what + " could not be printed to the PDF file " + ForMessage(pdfFile_), "Due to error " + reason});
    if (replacing) text = JoinLines({text, "The file was left as it was."});
    ShowError(context.platform, context.session, text);
}

bool PrintSummaryOut(AppContext& context, QWidget* parent, const QString& documentName, const SummaryLines& lines) {
    std::unique_ptr<PrintOutput> out = PrintOutput::Choose(context, parent, documentName);
    if (!out) return false;
    const bool printed = PrintSummary(context.session, context.platform, out->Device(), lines);
    // On a printer, the summary's own result is the answer; only the PDF route needs a commit or a
    // discard.
    if (!out->ToPdf()) return printed;
    if (!printed) {
        out->DiscardPdf(context, "summary", std::string());  // "Printer Error" has said so
        return false;
    }
    // The summary is passed as one page, so the message shows no page count.
    return out->CommitPdf(context, "summary", 1, false);
}

}  // namespace kaltor
