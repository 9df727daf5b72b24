#pragma once
// Where one printout goes: the printer reports are printed on, or a PDF file. Every
// printout to "Print to File (PDF)" asks for its file, and a machine without a printer
// is offered one, so that no printout silently overwrites an earlier one or has no way
// out.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "base/appcontext.h"
#include "pdf/painterprintdevice.h"
#include "pdf/summaryprint.h"

class QWidget;

namespace kaltor {

class SafeOutput;
class SafeOutputDevice;

// The question that follows "Printer Error" when there is no printer to print on.
inline constexpr char kPrintToPdfInstead[] = "Do you want to use Print to File (PDF) instead?";

// Asks for the PDF file of a printout, offering the last one chosen in this run (at
// first KALTOR.pdf in the work directory). An existing file is replaced only once
// "File Already Exists. Overwrite it?" is answered Yes; No asks for the name again.
// Nothing when the user cancels.
std::optional<QString> AskForPdfFile(AppContext& context, QWidget* parent);

class PrintOutput {
public:
    // The printer reports go to, or for "Print to File (PDF)" the PDF file asked for now.
    // With no printer to print on, the "Printer Error" box offers a PDF file instead.
    // Null when the printout is not to happen: the user cancelled or said No, or the
    // file cannot be written (the user has been told).
    static std::unique_ptr<PrintOutput> Choose(AppContext& context, QWidget* parent, const QString& documentName);
    ~PrintOutput();

    PainterPrintDevice& Device() { return *device_; }
    bool ToPdf() const { return output_ != nullptr; }
    const QString& PdfFile() const { return pdfFile_; }

    // The end of a printout into the PDF file (`what`: "report", "summary"): the file is
    // written and the user told where, with the pages when more than one; after Cancel
    // the pages so far are kept and the user told so. False when the file could not be
    // written: the earlier file is kept and the user told why.
    bool CommitPdf(AppContext& context, const std::string& what, int pages, bool cancelled);
    // Leaves the earlier file as it was. With a reason the user is told that the printout
    // failed; without one the user has been told already.
    void DiscardPdf(AppContext& context, const std::string& what, const std::string& reason);

private:
    PrintOutput() = default;
    bool OpenPdf(AppContext& context, const QString& path, const QString& documentName);

    // In this order: the device is gone before the stream it writes to.
    std::unique_ptr<SafeOutput> output_;
    std::unique_ptr<SafeOutputDevice> file_;
    std::unique_ptr<PainterPrintDevice> device_;
    QString pdfFile_;
};

// Prints a one-page summary where reports are printed (see PrintOutput::Choose). True
// when it was printed.
bool PrintSummaryOut(AppContext& context, QWidget* parent, const QString& documentName, const SummaryLines& lines);

}  // namespace kaltor
