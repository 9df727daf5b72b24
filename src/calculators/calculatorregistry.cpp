/*
 * Builds kaltor-cli's view of the calculators by including calculatorlist.h three times, each time
 * with the three macros defined anew: first to declare every KindOf_<Name>(), then to fill the
 * registration list, then to fill a name-to-maker table. Calculators() builds every registration
 * on its first call, while MakeOneCaseKind builds only the kind asked for and keeps it apart from
 * that list. FindCalculator searches the full list.
 */
#include "calculators/calculatorregistry.h"

#include <memory>
#include <mutex>

#include "calculators/calculatorkind.h"
#include "shell/numbers.h"

namespace kaltor {

// Each calculator's own file defines its KindOf_<Name>() (KALTOR_CASE_KIND).
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, windowCaption, page, title, parity) \
    CalculatorKind KindOf_##Name();
// Such a window belongs to a calculator registered on its own line, so it adds no declaration,
// registration or maker.
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, windowCaption, page, title)
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity) CalculatorKind KindOf_##Name();
#include "calculators/calculatorlist.h"

namespace {

CalculatorRegistration Register(CalculatorKind kind, const char* parityTest, const char* name) {
    return {std::move(kind.kind), std::move(kind.reportModes), parityTest, name};
}

}  // namespace

const std::vector<CalculatorRegistration>& Calculators() {
    static const std::vector<CalculatorRegistration> calculators = {
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, windowCaption, page, title, parity) \
    Register(KindOf_##Name(), parity, #Name),
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, windowCaption, page, title)
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity) Register(KindOf_##Name(), parity, #Name),
#include "calculators/calculatorlist.h"
    };
    return calculators;
}

const CaseKind* MakeOneCaseKind(std::string_view section) {
    struct Maker {
        const char* name;
        CalculatorKind (*make)();
    };
    static const Maker makers[] = {
#define KALTOR_CALCULATOR(Name, window, menu, order, entry, caption, windowCaption, page, title, parity) \
    {#Name, &KindOf_##Name},
#define KALTOR_CALCULATOR_WINDOW(Name, window, menu, order, entry, caption, windowCaption, page, title)
#define KALTOR_CALCULATOR_NO_WINDOW(Name, parity) {#Name, &KindOf_##Name},
#include "calculators/calculatorlist.h"
    };
    constexpr std::size_t count = sizeof makers / sizeof makers[0];
    // Parallel to makers: slot i holds the kind made from makers[i] once it has been asked for,
    // and is never reset, so the returned pointer stays valid for the program's run.
    static std::unique_ptr<CaseKind> made[count];
    static std::mutex guard;
    const std::string wanted = ToLower(std::string(section));
    for (std::size_t i = 0; i < count; ++i) {
        if (ToLower(makers[i].name) != wanted) continue;
        // The lock is taken only after the name matches, and it covers both the test and the
        // making, so two threads asking at once make the kind once.
        const std::lock_guard<std::mutex> lock(guard);
        if (!made[i]) made[i] = std::make_unique<CaseKind>(makers[i].make().kind);
        return made[i].get();
    }
    return nullptr;
}

// A linear, case-insensitive search over the registrations' sections, so "sinkingfund" finds
// SinkingFund; the first match wins.
const CalculatorRegistration* FindCalculator(std::string_view id) {
    const std::string wanted = ToLower(std::string(id));
    for (const CalculatorRegistration& calculator : Calculators()) {
        if (ToLower(calculator.Id()) == wanted) return &calculator;
    }
    return nullptr;
}

}  // namespace kaltor
