#pragma once
// The income year summary report: each asset sold in the year with its method, its gain
// or loss and the losses taken from it, then the losses of this and earlier years, the
// discount and the figures of the return's labels H, A and V, and the sources of the
// rules at its foot. Alone (its own report mode, as the capital gains window shows it) or
// after the capital profits schedule, on a page of its own.
#include <memory>
#include <string>
#include <vector>

#include "cgt/cgtregister.h"
#include "cgt/incomeyearsummary.h"
#include "report/reportengine.h"

namespace kaltor {

constexpr int kIncomeYearReportMode = 21;
constexpr int kIncomeYearReportWidth = 102;

struct IncomeYearReportData {
    std::string clientName;
    std::string otherDetails;
    IncomeYearSummary summary;
};

// "2023-24" for the year ending 30 June 2024.
std::string IncomeYearText(int incomeYear);

std::unique_ptr<ReportGenerator> MakeIncomeYearReport(std::shared_ptr<const IncomeYearReportData> data);
// The schedule of reg, then the summary on a new page with its own heading.
std::unique_ptr<ReportGenerator> MakeScheduleWithIncomeYear(std::shared_ptr<const CgtRegister> reg,
                                                            std::shared_ptr<const IncomeYearReportData> data);

}  // namespace kaltor
