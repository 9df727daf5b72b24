#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace kaltor {

// A Platform for tests: records every message and side effect and answers
// questions from a script (Ok/Yes by default when the script is empty).
class RecordingPlatform : public Platform {
public:
    struct Message {
        MessageKind kind;
        MessageButtons buttons;
        std::string title;
        std::string text;
        MessageAnswer defaultButton = MessageAnswer::Ok;  // the button Enter presses
    };

    std::vector<Message> messages;
    std::deque<MessageAnswer> answers;
    // Standing answers to a question by its text, used before the script.
    std::map<std::string, MessageAnswer> answerFor;
    int beeps = 0;
    int busyDepth = 0;
    int busyCalls = 0;
    int pendingEventCalls = 0;
    std::string clipboard;
    std::vector<std::string> openedDocuments;
    std::vector<std::string> openedAddresses;
    int openDocumentResult = 33;
    std::string activeCaption = "KALTOR";
    std::vector<std::string> printers;
    std::string defaultPrinter;
    std::optional<PageGeometry> geometry;
    // Called on every ProcessPendingEvents (lets a test press Cancel mid-report).
    std::function<void()> onPendingEvents;

    MessageAnswer ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                              const std::string& text, MessageAnswer defaultButton) override;
    void Beep() override { ++beeps; }
    void SetBusy(bool busy) override;
    void ProcessPendingEvents() override;
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    int OpenDocument(const std::string& path) override;
    bool OpenWebAddress(const std::string& address) override;
    std::string ActiveWindowCaption() override { return activeCaption; }
    std::vector<std::string> InstalledPrinters() override { return printers; }
    std::string DefaultPrinterName() override { return defaultPrinter; }
    bool SetDefaultPrinter(const std::string& name) override;
    std::optional<PageGeometry> DefaultPrinterGeometry() override { return geometry; }

    // Convenience for assertions.
    std::string LastText() const { return messages.empty() ? std::string() : messages.back().text; }
    void Clear() { messages.clear(); beeps = 0; }
};

}  // namespace kaltor
