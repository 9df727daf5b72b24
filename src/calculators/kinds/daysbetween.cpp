/*
 * Ties the DaysBetween case kind to DaysBetweenRules(), with no report mode given.
 */
#include "calculators/calculatorkind.h"
#include "general/daysbetweencalculator.h"

KALTOR_CASE_KIND(DaysBetween, DaysBetweenRules())
