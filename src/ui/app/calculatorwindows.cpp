#include "calculatorwindows.h"

#include <map>
#include <string>

#include "calculators/calculatorplaces.h"

namespace kaltor {

// Each window's .cpp ends with KALTOR_WINDOW_OPENER(window), defining its OpenWindow_<window>().
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, page, title, parity) \
    void OpenWindow_##window(AppContext&, QWidget*);
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, page, title) \
    void OpenWindow_##window(AppContext&, QWidget*);
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity)
#include "calculators/calculatorlist.h"

const std::vector<CalculatorWindow>& CalculatorWindows() {
    static const std::vector<CalculatorWindow> windows = [] {
        const std::map<std::string, WindowOpener> openers = {
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, page, title, parity) \
    {#window, OpenWindow_##window},
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, page, title) {#window, OpenWindow_##window},
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity)
#include "calculators/calculatorlist.h"
        };
        std::vector<CalculatorWindow> list;
        for (const CalculatorPlace& place : CalculatorPlaces())
            list.push_back({place.calculator, place.menuEntry, place.window, openers.at(place.window)});
        return list;
    }();
    return windows;
}

}  // namespace kaltor
