/*
 * Ties the CumulativeInvestment case kind to CumulativeInvestmentRules() and
 * kCumulativeInvestmentReportMode.
 */
#include "loans/cumulativeinvestment.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(CumulativeInvestment, CumulativeInvestmentRules(), kCumulativeInvestmentReportMode)
