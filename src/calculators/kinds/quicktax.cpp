/*
 * Ties the TaxCase case kind to QuickTaxRules(), with no report mode given.
 */
#include "calculators/calculatorkind.h"
#include "tax/quicktaxcalculator.h"

KALTOR_CASE_KIND(TaxCase, QuickTaxRules())
