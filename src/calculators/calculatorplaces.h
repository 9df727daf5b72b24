#pragma once
// Where each calculator window of calculatorlist.h appears: its main menu entry and its
// help page. Data only, read straight from the list, so the main menu and the help
// contents can be built from it without linking the calculators.
#include <algorithm>
#include <vector>

namespace kaltor {

// The main menu's menus that hold calculators.
enum class CalculatorMenu { Loans, Other };

struct CalculatorPlace {
    const char* calculator;  // the registered calculator's name, its case section
    const char* window;      // object name of its window
    CalculatorMenu menu;
    int order;              // its place in the menu, smallest first
    const char* menuEntry;  // object name of the menu entry that opens it
    const char* caption;    // the entry's text, with its access key
    const char* windowCaption;  // the title of its window
    const char* helpPage;   // file name in the help folder
    const char* helpTitle;  // its line in the help contents
};

// Every calculator window, in the order of the main menu.
inline const std::vector<CalculatorPlace>& CalculatorPlaces() {
    static const std::vector<CalculatorPlace> places = [] {
        std::vector<CalculatorPlace> list = {
#define KALTOR_CALCULATOR(Name, window, Menu, order, entry, caption, windowCaption, page, title, parity) \
    {#Name, #window, CalculatorMenu::Menu, order, entry, caption, windowCaption, page, title},
#define KALTOR_CALCULATOR_WINDOW(Name, window, Menu, order, entry, caption, windowCaption, page, title) \
    {#Name, #window, CalculatorMenu::Menu, order, entry, caption, windowCaption, page, title},
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity)
#include "calculators/calculatorlist.h"
        };
        std::stable_sort(list.begin(), list.end(), [](const CalculatorPlace& a, const CalculatorPlace& b) {
            return a.menu != b.menu ? a.menu < b.menu : a.order < b.order;
        });
        return list;
    }();
    return places;
}

// The calculator windows of one menu, in their order.
inline std::vector<CalculatorPlace> CalculatorPlacesIn(CalculatorMenu menu) {
    std::vector<CalculatorPlace> in;
    for (const CalculatorPlace& place : CalculatorPlaces())
        if (place.menu == menu) in.push_back(place);
    return in;
}

}  // namespace kaltor
