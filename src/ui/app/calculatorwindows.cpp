#include "calculatorwindows.h"

#include "calc/frmcumi.h"
#include "calc/frmklca.h"
#include "calc/frmr78.h"
#include "calc/frmrateoninv.h"
#include "calc/frmsink.h"
#include "cgt/frmcgtmain.h"
#include "div7a/frmdiv7.h"
#include "general/frmap.h"
#include "general/frmcadd.h"
#include "general/frmdydte.h"
#include "general/frmkllsll.h"
#include "general/frmlslc.h"
#include "grid/frmvarloan.h"
#include "grid/frmvarloan1.h"
#include "leasing/frmlb.h"
#include "leasing/frmsllmv.h"
#include "loans/frmklcint.h"
#include "loans/frmkllint.h"
#include "loans/frmklsint.h"
#include "tax/frmpropsh.h"
#include "tax/frmqtc.h"

namespace kaltor {

namespace {

template <class Window>
CalculatorWindow Opens(const char* calculator, const char* menuEntry, const char* window) {
    return {calculator, menuEntry, window, [](AppContext& c, QWidget* parent) { Window(c, parent).exec(); }};
}

}  // namespace

const std::vector<CalculatorWindow>& CalculatorWindows() {
    static const std::vector<CalculatorWindow> windows = {
        // Loan Calculations
        Opens<frmKllint>("LoanCase", "mnulease", "frmKllint"),
        Opens<frmKlcint>("LoanCase", "mnucint", "frmKlcint"),
        Opens<frmKlsint>("LoanCase", "mnusint", "frmKlsint"),
        Opens<frmvarloan>("VariableLoan", "menuvarp", "frmvarloan"),
        Opens<frmvarloan1>("SplitLoan", "mnvps", "frmvarloan1"),
        Opens<frmr78>("RuleOf78", "mnur78", "frmr78"),
        Opens<frmlb>("LeaseBuy", "mnlb", "frmlb"),
        Opens<frmsink>("SinkingFund", "mnusink", "frmsink"),
        Opens<frmcumi>("CumulativeInvestment", "mnucum", "frmcumi"),
        Opens<frmpropsh>("PropertyShares", "mnupropsh", "frmpropsh"),
        Opens<frmklca>("CompoundAccrual", "mnuca", "frmklca"),
        Opens<frmdiv7>("Div7aCase", "mnudiv7", "frmdiv7"),
        Opens<frmrateoninv>("EffectiveRate", "mnueffi", "frmrateoninv"),
        // Other Functions
        Opens<frmdydte>("DaysBetween", "mnudbd", "frmdydte"),
        Opens<frmsllmv>("LeasedCarSale", "mnulmv", "frmsllmv"),
        Opens<frmkllsll>("LslProjection", "mnulsl", "frmkllsll"),
        Opens<frmlslc>("LslCalculation", "mnulslcalc", "frmlslc"),
        Opens<frmcgtmain>("CgtRegister", "mnucgt", "frmcgtmain"),
        Opens<frmqtc>("TaxCase", "mnuqtax", "frmqtc"),
        Opens<frmcadd>("ColumnAdder", "mnucadd", "frmcadd"),
        Opens<frmap>("AllocatedPension", "mnuap", "frmap"),
    };
    return windows;
}

}  // namespace kaltor
