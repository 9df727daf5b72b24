#include "general/daysbetweencalculator.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(DaysBetween, DaysBetweenRules())
