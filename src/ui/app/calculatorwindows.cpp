/*
 * Builds, once, the list of calculator windows from the calculator list header. The header is
 * included twice with different macro bodies: first to declare each window's maker, then to map
 * each window name to its maker. Entries without a window expand to nothing both times.
 */
#include "calculatorwindows.h"

#include <map>
#include <string>

#include "calculators/calculatorplaces.h"

namespace kaltor {

// Each window's .cpp ends with KALTOR_WINDOW_OPENER(window), defining its MakeWindow_<window>().
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, windowCaption, page, title, parity) \
    std::unique_ptr<QDialog> MakeWindow_##window(AppContext&, QWidget*);
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, windowCaption, page, title) \
    std::unique_ptr<QDialog> MakeWindow_##window(AppContext&, QWidget*);
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity)
#include "calculators/calculatorlist.h"

const std::vector<CalculatorWindow>& CalculatorWindows() {
    static const std::vector<CalculatorWindow> windows = [] {
        const std::map<std::string, WindowMaker> makers = {
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, windowCaption, page, title, parity) \
    {#window, MakeWindow_##window},
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, windowCaption, page, title) \
    {#window, MakeWindow_##window},
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity)
#include "calculators/calculatorlist.h"
        };
        std::vector<CalculatorWindow> list;
        for (const CalculatorPlace& place : CalculatorPlaces()) {
            // at throws std::out_of_range when a place names a window with no maker in the list.
            const WindowMaker make = makers.at(place.window);
            list.push_back({place.calculator, place.menuEntry, place.window, place.windowCaption, make,
                            [make](AppContext& context, QWidget* parent) { make(context, parent)->exec(); }});
        }
        return list;
    }();
    return windows;
}

}  // namespace kaltor
