/*
 * Each call is logged into a public member that the test reads afterwards. Message boxes answer
 * from the standing map keyed by text first, then from the queue, front first, and only then from
 * a default chosen by the buttons shown.
 */
#include "recordingplatform.h"

namespace kaltor {

MessageAnswer RecordingPlatform::ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                                             const std::string& text, MessageAnswer defaultButton) {
    messages.push_back({kind, buttons, title, text, defaultButton});
    // A standing answer wins over the queue and is never used up, so the same question can be
    // asked repeatedly.
    if (const auto standing = answerFor.find(text); standing != answerFor.end()) return standing->second;
    if (!answers.empty()) {
        MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    // Cancel only when Cancel is the default; a default of Ok or Yes gives Ok.
    case MessageButtons::OkCancel: return defaultButton == MessageAnswer::Cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    }
    return defaultButton;
}

void RecordingPlatform::SetBusy(bool busy) {
    ++busyCalls;
    // Not a nesting count: SetBusy(true) twice and then SetBusy(false) once leaves busyDepth at 0.
    busyDepth = busy ? 1 : 0;
}

void RecordingPlatform::ProcessPendingEvents() {
    ++pendingEventCalls;
    if (onPendingEvents) onPendingEvents();
}

int RecordingPlatform::OpenDocument(const std::string& path) {
    openedDocuments.push_back(path);
    return openDocumentResult;
}

bool RecordingPlatform::OpenWebAddress(const std::string& address) {
    openedAddresses.push_back(address);
    return true;
}

bool RecordingPlatform::SetDefaultPrinter(const std::string& name) {
    for (const auto& p : printers) {
        if (p == name) {
            defaultPrinter = name;
            return true;
        }
    }
    return false;
}

}  // namespace kaltor
