#pragma once
// The worked example the long service leave window offers (frmlslex): its fixed texts
// and, for trying it, the same figures as a case.
#include <string>
#include <vector>

#include "general/lslcalculation.h"

namespace kaltor {

constexpr const char* kLslExampleCaption = "Unused Long Service Leave Example";

// The window's texts from top to bottom, one label each.
const std::vector<std::string>& LslExampleTexts();

// The example's inputs with day-first dates in the long form: start 01/04/1977,
// retirement 31/03/1997, $18,000 for 100 unused days, 20 days used before 18 August 1993,
// none after, not invalidity. Calculated, it gives $12,600 and $3,861 as the texts say.
LslCalculation LslExampleCase();

}  // namespace kaltor
