#include "tax/quicktaxcalculator.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(TaxCase, QuickTaxRules())
