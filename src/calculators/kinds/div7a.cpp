/*
 * Ties the Div7aCase case kind to Div7aRules() and kDiv7aReportMode.
 */
#include "calculators/calculatorkind.h"
#include "div7a/div7acalculator.h"
#include "div7a/div7areport.h"

KALTOR_CASE_KIND(Div7aCase, Div7aRules(), kDiv7aReportMode)
