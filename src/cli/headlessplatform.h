#pragma once
#include <string>
#include <vector>

#include "shell/platform.h"

namespace kaltor {

// The platform of a run without windows: message boxes are kept for the caller
// (questions take their default answer), and there is no beep, pointer, clipboard
// or printer.
class HeadlessPlatform : public Platform {
public:
    struct Message {
        MessageKind kind;
        std::string title;
        std::string text;
    };
    std::vector<Message> messages;

    MessageAnswer ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                              const std::string& text, MessageAnswer defaultButton) override;
    void Beep() override {}
    void SetBusy(bool) override {}
    void ProcessPendingEvents() override {}
    void SetClipboardText(const std::string&) override {}
    int OpenDocument(const std::string&) override { return 31; }
    bool OpenWebAddress(const std::string&) override { return false; }
    std::string ActiveWindowCaption() override { return "KALTOR"; }
    std::vector<std::string> InstalledPrinters() override { return {}; }
    std::string DefaultPrinterName() override { return {}; }
    bool SetDefaultPrinter(const std::string&) override { return false; }
    std::optional<PageGeometry> DefaultPrinterGeometry() override { return std::nullopt; }
};

}  // namespace kaltor
