#pragma once
#include "calculators/casefile.h"

namespace kaltor {

// The case files of the small loan and investment calculators, solved as their
// windows calculate and reported as their Display, Print and File buttons report.
CaseKind RuleOf78CaseKind();              // [RuleOf78], report mode 8
CaseKind CompoundAccrualCaseKind();       // [CompoundAccrual], no report
CaseKind EffectiveRateCaseKind();         // [EffectiveRate], no report
CaseKind CumulativeInvestmentCaseKind();  // [CumulativeInvestment], report mode 11

}  // namespace kaltor
