/*
 * Turns the integer result of the platform's document opening into a warning, and routes help
 * requests to a page shown either by the desktop or in KALTOR's help window. A result above 32
 * means success. Results 0, 2, 3, 11 and 31 get their own wording, and any other result is
 * reported by its number. The three help entry points only choose a topic, falling back to the
 * contents when there is none, and share ShowHelpPage.
 */
#include "opendocument.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "desktop/nativepath.h"
#include "help/frmhelp.h"
#include "help/helptopics.h"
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
        // Result 31 means the file exists but nothing could open it. A PDF gets a hint about the
        // reader, and any other file gets the missing-association text.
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

namespace {

void ShowHelpPage(AppContext& context, QWidget* from, const HelpTopic& topic) {
    // The topic's page name is appended to the help folder exactly as given, with nothing added
    // between them.
    const std::string folder = HelpFolderOf(context.session.helpFile);
    const std::string path = folder + topic.page;
    const QFileInfo page(PathToQt(path));
    // Any help kind other than 1 tries the desktop first. KALTOR's window takes over only when the
    // desktop reports a failure that is not 2 or 3 and the page is a real file.
    if (context.session.helpKind != 1) {
        const int result = context.platform.OpenDocument(path);
        if (result > 32) return;
        // A page the desktop finds but cannot show (no browser) is shown in KALTOR's own window.
        if (result == 2 || result == 3 || !page.isFile()) {
            ShowOpenDocumentResult(context.platform, path, result);
            return;
        }
    } else if (!page.isFile()) {
        // The same failure as the browser's, so the user learns the help is missing either way.
        ShowOpenDocumentResult(context.platform, path, page.absoluteDir().exists() ? 2 : 3);
        return;
    }
    // The help window belongs to the asking control's window, or else the active modal window, or
    // else the active window. It can still be null when no window is active.
    QWidget* owner = from ? from->window() : QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    frmhelp::ShowPage(PathToQt(folder), QString::fromLatin1(topic.page), owner);
}

}  // namespace

void ShowHelp(AppContext& context, QWidget* from) { ShowHelpPage(context, from, HelpContents()); }

void ShowHelpForWindow(AppContext& context, QWidget* from, const QString& window) {
    const HelpTopic* topic = HelpTopicOfWindow(window.toStdString());
    ShowHelpPage(context, from, topic ? *topic : HelpContents());
}

void ShowHelpTopic(AppContext& context, QWidget* from, int helpContext) {
    const HelpTopic* topic = HelpTopicOfContext(helpContext);
    ShowHelpPage(context, from, topic ? *topic : HelpContents());
}

}  // namespace kaltor
