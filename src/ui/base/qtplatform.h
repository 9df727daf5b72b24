#pragma once
#include "shell/platform.h"

namespace kaltor {

// The desktop's side of Platform: message boxes, beep, pointer, clipboard,
// opening documents and the CUPS printers Qt lists.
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
