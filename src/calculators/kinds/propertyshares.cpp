/*
 * Ties the PropertyShares case kind to PropertySharesRules(), with no report mode given.
 */
#include "calculators/calculatorkind.h"
#include "tax/propertysharescalculator.h"

KALTOR_CASE_KIND(PropertyShares, PropertySharesRules())
