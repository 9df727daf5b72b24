/*
 * Records each message and answers for an absent user from the buttons and default given.
 */
#include "headlessplatform.h"

namespace kaltor {

MessageAnswer HeadlessPlatform::ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                                            const std::string& text, MessageAnswer defaultButton) {
    messages.push_back({kind, title, text});
    // OkCancel and YesNo give the default only when it is the negative answer; YesNoCancel turns a
    // default of Ok into Yes.
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return defaultButton == MessageAnswer::Cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return defaultButton == MessageAnswer::No ? MessageAnswer::No : MessageAnswer::Yes;
    case MessageButtons::YesNoCancel:
        return defaultButton == MessageAnswer::Ok ? MessageAnswer::Yes : defaultButton;
    }
    return defaultButton;
}

}  // namespace kaltor
