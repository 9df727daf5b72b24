#include "tax/propertysharescalculator.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(PropertyShares, PropertySharesRules())
