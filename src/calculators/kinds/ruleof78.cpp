/*
 * Ties the RuleOf78 case kind to RuleOf78Rules() and kRuleOf78ReportMode.
 */
#include "loans/ruleof78.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(RuleOf78, RuleOf78Rules(), kRuleOf78ReportMode)
