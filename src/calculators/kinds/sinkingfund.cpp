/*
 * Ties the SinkingFund case kind to SinkingFundRules() and kSinkingFundReportMode.
 */
#include "loans/sinkingfund.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(SinkingFund, SinkingFundRules(), kSinkingFundReportMode)
