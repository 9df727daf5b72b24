#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kaltor {

// One page of the help set. A window finds its page by its object name (F1); a Help
// button that asks for a topic number finds it by that number as well.
struct HelpTopic {
    const char* window;   // object name of the window; empty for pages that belong to no window
    int context;          // topic number of the window's Help button; 0 when it has none
    const char* page;     // file name in the help folder
    const char* title;    // as the contents list of the help window shows it
    const char* section;  // the part of the contents the page is listed under
};

// The topic number "Help &Contents" and the main menu's "&HELP" ask for.
inline constexpr int kHelpContentsContext = 1;
// The topic numbers of the windows' Help buttons.
inline constexpr int kPrinterModeHelpContext = 27;
inline constexpr int kRelocateHelpContext = 113;

// Every page, the contents page first, in the order of the contents list.
const std::vector<HelpTopic>& HelpTopics();
const HelpTopic& HelpContents();
// Null when no page belongs to the window or the number.
const HelpTopic* HelpTopicOfWindow(std::string_view window);
const HelpTopic* HelpTopicOfContext(int context);
const HelpTopic* HelpTopicOfPage(std::string_view page);

// The help folder: the folder of the session's help file, with a final "/".
std::string HelpFolderOf(const std::string& helpFile);

}  // namespace kaltor
