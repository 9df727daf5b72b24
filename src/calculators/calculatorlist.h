// The calculators of the program, one line each: every list of calculators is built
// from this one (kaltor-cli's case kinds and report modes in calculatorregistry.cpp,
// the windows' table in src/ui/app, the main menu, the help contents, the tour and
// the tests that go over every calculator). It holds data and names only.
//
// KALTOR_CALCULATOR(Name, window, Menu, order, "menu entry", "caption", "window caption",
//                   "help page", "help title", "parity test")
//   Name: the case section. KindOf_Name() is defined by KALTOR_CASE_KIND in the
//         calculator's own file in src/calculators/kinds.
//   window: the object name of its window. MakeWindow_window() is defined by
//         KALTOR_WINDOW_OPENER at the end of the window's .cpp.
//   Menu, order: the main menu (CalculatorMenu) and the place in it, smallest first.
//   menu entry, caption: the entry's object name and its text with the access key.
//   window caption: the title its window shows (the help's list of windows gives it).
//   help page, help title: the page in data/help and its line in the help contents and
//         the list of windows, both of which are written from this list at build time.
//   parity test: the test under tests/ that proves the window answers as kaltor-cli does.
// KALTOR_CALCULATOR_WINDOW(Name, window, Menu, order, "menu entry", "caption", "window caption",
//                          "help page", "help title")
//   another window of the calculator Name, which is registered on its own line.
// KALTOR_CALCULATOR_NO_WINDOW(Name, "parity test")
//   a case kind of kaltor-cli that no window of its own opens.
//
// The lines are in the order kaltor-cli lists the case kinds; the menus follow `order`.
// Whoever includes this file defines the three macros; it undefines them at its end.

// clang-format off
KALTOR_CALCULATOR(LoanCase, frmKllint, Loans, 10, "mnulease", "&Lease/HP Calculations", "KALTOR (Lease/HP Calculator)", "leasehp.html", "Lease/HP calculations", "ui/cli/test_clifileparity.cpp")
KALTOR_CALCULATOR_WINDOW(LoanCase, frmKlcint, Loans, 20, "mnucint", "&Compound Interest", "KALTOR (Compound Interest)", "compoundinterest.html", "Compound interest")
KALTOR_CALCULATOR_WINDOW(LoanCase, frmKlsint, Loans, 30, "mnusint", "&Simple Interest", "KALTOR (Simple Interest)", "simpleinterest.html", "Simple interest")
KALTOR_CALCULATOR(VariableLoan, frmvarloan, Loans, 40, "menuvarp", "&Variable Payments (Simple)", "Variable Repayment Loan", "variableloan.html", "Variable payments (simple)", "ui/cli/test_varloanparity.cpp")
KALTOR_CALCULATOR(SplitLoan, frmvarloan1, Loans, 50, "mnvps", "Variable Payments (Split)", "Variable Repayment Loan (Split Balance)", "splitloan.html", "Variable payments (split)", "ui/cli/test_varloanparity.cpp")
KALTOR_CALCULATOR(RuleOf78, frmr78, Loans, 60, "mnur78", "&Rule 78 Apportionment", "Rule of 78 Interest Apportionment", "ruleof78.html", "Rule 78 apportionment", "ui/cli/test_calcparity.cpp")
KALTOR_CALCULATOR(CompoundAccrual, frmklca, Loans, 110, "mnuca", "Compound &Accrual", "Compound Accrual of Loan", "compoundaccrual.html", "Compound accrual", "ui/cli/test_calcparity.cpp")
KALTOR_CALCULATOR(EffectiveRate, frmrateoninv, Loans, 130, "mnueffi", "&Effective Interest Rate", "Effective Annual Interest Rate", "effectiverate.html", "Effective interest rate", "ui/cli/test_calcparity.cpp")
KALTOR_CALCULATOR(SinkingFund, frmsink, Loans, 80, "mnusink", "Sinking &Fund + Present Value", "Sinking Fund + Present Value", "sinkingfund.html", "Sinking fund and present value", "ui/cli/test_calcparity.cpp")
KALTOR_CALCULATOR(CumulativeInvestment, frmcumi, Loans, 90, "mnucum", "Cumulative &Investment", "Cumulative Investment", "cumulative.html", "Cumulative investment", "ui/cli/test_calcparity.cpp")
KALTOR_CALCULATOR(LeaseBuy, frmlb, Loans, 70, "mnlb", "Lease/&Buy Comparison", "Lease/Buy Comparison", "leasebuy.html", "Lease/buy comparison", "ui/leasing/test_leasingparity.cpp")
KALTOR_CALCULATOR(LeasedCarSale, frmsllmv, Other, 20, "mnulmv", "&Sale of Leased Motor Vehicle", "Sale of Leased Motor Vehicle", "leasedcar.html", "Sale of a leased motor vehicle", "ui/leasing/test_leasingparity.cpp")
KALTOR_CALCULATOR(TaxCase, frmqtc, Other, 60, "mnuqtax", "&Quick Personal Tax Calculator", "Quick Tax Calculator", "quicktax.html", "Quick personal tax calculator", "ui/tax/test_taxparity.cpp")
KALTOR_CALCULATOR(PropertyShares, frmpropsh, Loans, 100, "mnupropsh", "Compare &Property to Shares", "Compare Property to Share Returns", "propertyshares.html", "Property compared with shares", "ui/tax/test_taxparity.cpp")
KALTOR_CALCULATOR(LslProjection, frmkllsll, Other, 30, "mnulsl", "&Projected Long Service Leave Liability", "Projected Long Service Leave Liability", "lslprojection.html", "Projected long service leave liability", "ui/general/test_generalparity.cpp")
KALTOR_CALCULATOR(LslCalculation, frmlslc, Other, 40, "mnulslcalc", "&Long Service Leave Calculation", "Long Service Leave Calculation", "lslcalculation.html", "Long service leave calculation", "ui/general/test_generalparity.cpp")
KALTOR_CALCULATOR(AllocatedPension, frmap, Other, 80, "mnuap", "All&ocated Pension Limits", "Allocated Pension", "allocatedpension.html", "Allocated pension limits", "ui/general/test_generalparity.cpp")
KALTOR_CALCULATOR(DaysBetween, frmdydte, Other, 10, "mnudbd", "&Calculate Days Between Dates", "Calculate Days Between any two Dates", "daysbetween.html", "Days between dates", "ui/general/test_generalparity.cpp")
KALTOR_CALCULATOR(ColumnAdder, frmcadd, Other, 70, "mnucadd", "Column &Adder", "Column Adder", "columnadder.html", "Column adder", "ui/general/test_generalparity.cpp")
KALTOR_CALCULATOR(Div7aCase, frmdiv7, Loans, 120, "mnudiv7", "&Division 7A Loan Calculation", "Division 7A Loan Calculation", "division7a.html", "Division 7A loan calculation", "ui/div7a/test_div7aparity.cpp")
KALTOR_CALCULATOR(CgtRegister, frmcgtmain, Other, 50, "mnucgt", "Capital &Gains Module", "Capital Gains Module", "capitalgains.html", "Capital gains module", "ui/cgt/test_frmcgtmain.cpp")
// clang-format on

#undef KALTOR_CALCULATOR
#undef KALTOR_CALCULATOR_WINDOW
#undef KALTOR_CALCULATOR_NO_WINDOW
