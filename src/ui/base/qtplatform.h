#pragma once
#include <QString>

#include "shell/platform.h"

namespace kaltor {

// The narrowest a message box is shown, so that its title is not cut.
int MessageBoxMinimumWidth(const QString& title);

// The printer Qt always offers besides the print queues: it prints to a PDF file.
// Its name is the one Qt's printer dialog shows.
inline constexpr char kPdfPrinterName[] = "Print to File (PDF)";

// The desktop's side of Platform: message boxes, beep, pointer, clipboard,
// opening documents, and the printers: the CUPS queues Qt lists and its PDF printer.
class QtPlatform : public Platform {
public:
    MessageAnswer ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                              const std::string& text, MessageAnswer defaultButton) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    void ProcessPendingEvents() override;
    void SetClipboardText(const std::string& text) override;
    int OpenDocument(const std::string& path) override;
    bool OpenWebAddress(const std::string& address) override;
    std::string ActiveWindowCaption() override;
    std::vector<std::string> InstalledPrinters() override;
    std::string DefaultPrinterName() override;
    bool SetDefaultPrinter(const std::string& name) override;
    std::optional<PageGeometry> DefaultPrinterGeometry() override;

private:
    int busyDepth_ = 0;
};

}  // namespace kaltor
