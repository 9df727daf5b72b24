#include "opendocument.h"

#include "shell/codepage.h"
#include "shell/numbers.h"

namespace kaltor {

std::string OpenDocumentFailureText(const std::string& path, int result) {
    if (result > 32) return {};
    std::string ending;
    switch (result) {
    case 0: ending = ". Out of Memory"; break;
    case 2: ending = ". File Not Found"; break;
    case 3: ending = ". Path Not Found"; break;
    case 11: ending = ". Bad File Format"; break;
    case 31:
        if (ToLower(FileExtension(path)) == "pdf")
            ending = ". Is Adobe Acrobat Reader installed? If not please install it and try again";
        else
            ending = ". No association exists for this file type";
        break;
    default: ending = ". Error " + std::to_string(result); break;
    }
    return "Failed to open " + PathForMessage(path) + ending;
}

void ShowOpenDocumentResult(Platform& platform, const std::string& path, int result) {
    std::string text = OpenDocumentFailureText(path, result);
    if (text.empty()) return;
    platform.ShowMessage(MessageKind::Warning, MessageButtons::Ok, platform.ActiveWindowCaption(), text);
}

int OpenDocument(Platform& platform, const std::string& path) {
    int result = platform.OpenDocument(path);
    ShowOpenDocumentResult(platform, path, result);
    return result;
}

void ShowHelp(AppContext& context) {
    // The desktop has no help-topic viewer: both help kinds open the file itself.
    OpenDocument(context.platform, context.session.helpFile);
}

}  // namespace kaltor
