/*
 * Ties the EffectiveRate case kind to EffectiveRateRules(), with no report mode given.
 */
#include "loans/effectiverate.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(EffectiveRate, EffectiveRateRules())
