/*
 * Ties the CompoundAccrual case kind to CompoundAccrualRules(), with no report mode given.
 */
#include "loans/compoundaccrual.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(CompoundAccrual, CompoundAccrualRules())
