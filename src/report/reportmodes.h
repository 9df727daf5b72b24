#pragma once
// The range of report numbers (ReportMode). Each report's own number is declared
// beside its generator (kSinkingFundReportMode in loans/sinkingfund.h, the manual's in
// manualreport.h), and the calculators' registration (calculators/calculatorregistry.cpp)
// is the table of them, checked to give every report a number of its own. Only the
// report engine reads this header, so a new report rebuilds nothing else.

namespace kaltor {

constexpr int kFirstReportMode = 1;
// The highest number a report may have; a mode past it is never a report.
constexpr int kLastReportMode = 99;

}  // namespace kaltor
