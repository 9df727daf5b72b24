#include "calculators/calculatorregistry.h"

#include "calculators/calculatorcase.h"
#include "cgt/capitalprofitsschedule.h"
#include "cgt/cgtregistercalculator.h"
#include "div7a/div7acalculator.h"
#include "div7a/div7areport.h"
#include "general/allocatedpensioncalculator.h"
#include "general/columnaddercalculator.h"
#include "general/daysbetweencalculator.h"
#include "general/lslcalculationcalculator.h"
#include "general/lslprojectioncalculator.h"
#include "leasing/leasebuycalculator.h"
#include "leasing/leasebuyreport.h"
#include "leasing/leasedcarsalecalculator.h"
#include "leasing/leasedcarsalereport.h"
#include "loans/compoundaccrual.h"
#include "loans/cumulativeinvestment.h"
#include "loans/effectiverate.h"
#include "loans/loancalculator.h"
#include "loans/loanreport.h"
#include "loans/ruleof78.h"
#include "loans/sinkingfund.h"
#include "loans/splitloan.h"
#include "loans/variableloan.h"
#include "shell/numbers.h"
#include "tax/propertysharescalculator.h"
#include "tax/quicktaxcalculator.h"

namespace kaltor {

namespace {

template <class Calc>
CalculatorRegistration Register(const Calc& rules, std::vector<int> reportModes, const char* parityTest) {
    return {MakeCaseKind(rules), std::move(reportModes), parityTest};
}

}  // namespace

// One line a calculator: its rules, the modes of its reports and its parity test. Its
// windows go in CalculatorWindows() (src/ui/app/calculatorwindows.cpp) under the same name.
const std::vector<CalculatorRegistration>& Calculators() {
    static const std::vector<CalculatorRegistration> calculators = {
        Register(LoanRules(), {kLoanReportMode}, "ui/cli/test_clifileparity.cpp"),
        Register(VariableLoanRules(), {kVariableLoanReportMode}, "ui/cli/test_varloanparity.cpp"),
        Register(SplitLoanRules(), {kSplitLoanReportMode}, "ui/cli/test_varloanparity.cpp"),
        Register(RuleOf78Rules(), {kRuleOf78ReportMode}, "ui/cli/test_calcparity.cpp"),
        Register(CompoundAccrualRules(), {}, "ui/cli/test_calcparity.cpp"),
        Register(EffectiveRateRules(), {}, "ui/cli/test_calcparity.cpp"),
        Register(SinkingFundRules(), {kSinkingFundReportMode}, "ui/cli/test_calcparity.cpp"),
        Register(CumulativeInvestmentRules(), {kCumulativeInvestmentReportMode}, "ui/cli/test_calcparity.cpp"),
        Register(LeaseBuyRules(), {kLeaseBuyReportMode}, "ui/leasing/test_leasingparity.cpp"),
        Register(LeasedCarSaleRules(), {kLeasedCarSaleReportMode}, "ui/leasing/test_leasingparity.cpp"),
        Register(QuickTaxRules(), {}, "ui/tax/test_taxparity.cpp"),
        Register(PropertySharesRules(), {}, "ui/tax/test_taxparity.cpp"),
        Register(LslProjectionRules(), {kLslProjectionReportMode}, "ui/general/test_generalparity.cpp"),
        Register(LslCalculationRules(), {kLslCalculationReportMode}, "ui/general/test_generalparity.cpp"),
        Register(AllocatedPensionRules(), {kAllocatedPensionReportMode}, "ui/general/test_generalparity.cpp"),
        Register(DaysBetweenRules(), {}, "ui/general/test_generalparity.cpp"),
        Register(ColumnAdderRules(), {kColumnAdderReportMode}, "ui/general/test_generalparity.cpp"),
        Register(Div7aRules(), {kDiv7aReportMode}, "ui/div7a/test_div7aparity.cpp"),
        Register(CgtRegisterRules(), {kCgtReportMode}, "ui/cgt/test_frmcgtmain.cpp"),
    };
    return calculators;
}

const CalculatorRegistration* FindCalculator(std::string_view id) {
    const std::string wanted = ToLower(std::string(id));
    for (const CalculatorRegistration& calculator : Calculators()) {
        if (ToLower(calculator.Id()) == wanted) return &calculator;
    }
    return nullptr;
}

}  // namespace kaltor
