/*
 * Puts the update question before opening the supplier's site and returns the user's answer
 * unchanged.
 */
#include "webpage.h"

#include "shell/messages.h"
#include "supplierdetails.h"

namespace kaltor {

MessageAnswer AskAndOpenSupplierWeb(AppContext& context, const std::string& webText) {
    const MessageAnswer answer = context.platform.ShowMessage(
        MessageKind::WarningQuestion, MessageButtons::YesNoCancel, context.session.messageTitle,
        JoinLines({"If the reason for accessing the web site is to Update this software module,",
                   "then this Application must be closed first. Do you want to close the application now "
                   "(Y/N)?"}));
    // Both Yes and No still open the site; only Cancel leaves without opening it.
    if (answer == MessageAnswer::Cancel) return answer;
    context.platform.OpenWebAddress(SupplierWebAddress(webText));
    return answer;
}

}  // namespace kaltor
