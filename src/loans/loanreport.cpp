/*
 * Builds the loan repayments report. LoanReportOf wraps a copy of the loan in a generator whose
 * Generate copies it again, sets the heading once and has LoanReportRun write the body. The run
 * first works out the schedule's quantities: level payments, periodic rate, rounded instalment,
 * total interest, the Rule of 78 share and the GST factors. It then walks the payments in order,
 * carrying the balance, cumulative interest, year totals and grand totals, and ends with the
 * residual adjustment and the totals. Each line goes out twice: as fixed-width text to the engine,
 * and as cells of a report table when StartTable returns one.
 */
#include "loans/loanreport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "loans/loansolver.h"
#include "report/reporttable.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

// Characters per line: 85 for the basic columns, 100 with the GST column, and 110 with the
// interest-excluding-GST column as well.
int LoanReportWidth(const LoanCase& loan) {
    if (!loan.gstOn) return 85;
    return loan.gstMethod == GstMethod::IndividualPayments ? 100 : 110;
}

namespace {

std::string Spaces(std::size_t count) { return std::string(count, ' '); }


// Floor, used with +0.5 to round to the cent with halves going up: 1234.5 + 0.5 floors to 1235,
// which over 100 gives 12.35.
double Int(double value) { return std::floor(value); }

// Only the eight frequencies the field offers; for any other, ComputeQuantities writes no body.
bool IsReportFrequency(short perYear) {
    for (int m : {1, 2, 4, 12, 24, 26, 52, 365})
        if (m == perYear) return true;
    return false;
}

std::string FrequencyWord(short perYear) {
    switch (perYear) {
    case 1: return "Yearly";
    case 2: return "Half Yearly";
    case 4: return "Quarterly";
    case 12: return "Monthly";
    case 24: return "Bi-Monthly";
    case 26: return "Fortnightly";
    case 52: return "Weekly";
    case 365: return "Daily";
    default: return "";
    }
}

// Figures of one row, or sums of rows: the principal and interest parts, the row's GST and its
// interest net of GST.
struct Amounts {
    double principal = 0;
    double interest = 0;
    double gst = 0;
    double interestExGst = 0;

    void Add(const Amounts& other) {
        principal += other.principal;
        interest += other.interest;
        gst += other.gst;
        interestExGst += other.interestExGst;
    }
};

// One run over a working copy of the loan. ComputeQuantities must succeed before any row is
// written, and the running members then carry state from row to row. Nothing resets them, and
// Generate builds a new run each time.
class LoanReportRun {
public:
    LoanReportRun(ReportEngine& engine, LoanCase& loan);
    std::vector<std::string> HeadingLines() const;
    void WriteBody();

private:
    bool ComputeQuantities();
    Amounts Row(int e);
    void SetGst(Amounts& row, bool firstRow) const;
    void WriteRow(int e, const Amounts& row);
    void CloseYear(int e);
    void WriteClosing();
    std::string Rule(char c) const;
    std::string GstColumns(double gst, double interestExGst) const;
    std::string GstTail(double gst, double interestExGst) const;
    std::string LeftColumns(int e) const;
    void PageBreak() { engine_.AppendReportLine(PageBreakRecord(2)); }
    void StartTable();
    // A table row of the schedule: the first column, then the figures (the running
    // columns empty when `running` is false), the GST columns last.
    void TableRow(ReportCell first, const Amounts& row, bool running, int e, bool total);

    ReportEngine& engine_;
    SessionState& session_;
    LoanCase& loan_;

    bool gstColumns_ = false;    // loan kind 3 with GST
    bool exclColumn_ = false;    // and GST method 2 or 3: interest excluding GST
    bool balloon_ = false;
    std::optional<CivilDate> runningDate_;
    int dateStepMonths_ = 0;

    LoanKind kind_ = LoanKind::Compound;
    int n_ = 0;        // rows, the balloon included
    int levelN_ = 0;   // level payments N
    // 1 when the first level payment is made in advance and so carries no interest; always 0 with
    // a balloon.
    short k_ = 0;
    double p_ = 0;
    // The principal net of the balloon: what the level payments repay.
    double p0_ = 0;
    double balloonAmount_ = 0;
    // The level instalment, rounded to the cent once it has been worked out.
    double a_ = 0;
    double r_ = 0;
    // The periodic rate as a fraction: 12 percent a year, paid monthly, gives 0.01.
    double i_ = 0;
    short m_ = 12;
    double totalInterest_ = 0;
    // Rule of 78 interest for each digit.
    double perDigit_ = 0;

    // GST factors.
    double exclusive_ = 0;
    // The GST share of a GST-inclusive amount, so 10/110 at a 10 percent rate. taxable_ is the
    // share of the principal that carries GST, and luxury_ and business_ stay 1 except for a car.
    double fraction_ = 0;
    double taxable_ = 1;
    float luxury_ = 1;
    float business_ = 1;
    double totalCharges_ = 0;

    // Running figures of the schedule.
    double balance_ = 0;
    double cumulative_ = 0;
    int year_ = 0;
    Amounts yearTotals_;
    Amounts grand_;
    ReportTable* table_ = nullptr;
};

// Settles the columns and the factors that do not depend on the schedule. The running date starts
// one step before the first payment, because WriteRow steps it before printing; 4 payments a year
// step 3 months. A date that cannot be read leaves rows numbered instead.
LoanReportRun::LoanReportRun(ReportEngine& engine, LoanCase& loan)
    : engine_(engine), session_(engine.Session()), loan_(loan) {
    kind_ = loan_.loanKind;
    gstColumns_ = kind_ == LoanKind::Lease && loan_.gstOn;
    exclColumn_ = gstColumns_ && loan_.gstMethod != GstMethod::IndividualPayments;
    m_ = loan_.paymentsPerYear;

    // Dates only where a payment falls in a month of its own and the first date can be read.
    if (loan_.showDates && m_ >= 1 && m_ <= 12) {
        const std::string typed = NormaliseDate(loan_.firstPaymentDate, session_.dates);
        if (const auto first = ParseDate(typed, session_.dates)) {
            dateStepMonths_ = 12 / m_;
            runningDate_ = AddMonths(*first, -dateStepMonths_);
        }
    }

    // For a car, GST is scaled by the share of the price under the luxury limit and by the
    // business-use share. A principal of 80000, a limit of 60000 and private use of 25 give 0.75
    // and 0.75. Both are capped at 1, and a principal of 0 or less gives a limit share of 1.
    if (loan_.motorVehicle) {
        const double limitShare = loan_.principal > 0 ? loan_.luxuryLimit / loan_.principal : 1.0;
        luxury_ = static_cast<float>(std::min(1.0, limitShare));
        business_ = static_cast<float>(std::min(1.0, (100 - loan_.privateUsePercent) / 100));
    }
}

// The heading lines, built from the loan as handed in. The last three are the column titles, which
// Generate drops for the table heading, so they must stay last.
std::vector<std::string> LoanReportRun::HeadingLines() const {
    const int width = engine_.Width();
    std::string kindName = "COMPOUND INTEREST";
    if (kind_ == LoanKind::Simple) kindName = "SIMPLE INTEREST";
    if (kind_ == LoanKind::Lease)
        kindName = loan_.contractKind == ContractKind::Lease ? "LEASE CALCULATION" : "HP CALCULATION";
    const std::string title = "LOAN REPAYMENTS REPORT (" + kindName + ")";

    std::string titleLine = engine_.Centred(title);
    // The page number marker \p goes nine characters from the right edge, at 76 for a width of 85.
    // The line is first padded so the replace stays within it.
    const std::size_t pagePlace = static_cast<std::size_t>(std::max(width - 9, 0));
    if (titleLine.size() < pagePlace + 2) titleLine.resize(pagePlace + 2, ' ');
    titleLine.replace(pagePlace, 2, "\\p");

    std::vector<std::string> lines{
        titleLine,
        engine_.Centred(std::string(title.size(), '=')),
        engine_.Centred("Calculated on " + session_.sessionDate),
        Spaces(static_cast<std::size_t>(std::max(width, 0))),
        "Client Name          - " + loan_.clientName,
        "Principal Amount     - " + FormatCents(loan_.principal, 12) + "    Annual Interest Rate  - " +
            FormatFixed(loan_.annualRate, 7, 0.001) + "%",
        "Number of Payments   - " + FormatCents(loan_.paymentCount, -6) + "          Each of  - " +
            FormatCents(loan_.instalment, 10) + "   Paid " + FrequencyWord(m_),
        "Interest Allocation  - " + std::string(loan_.ruleOf78 ? "Rule of 78s" : "Actuarial Method") +
            (gstColumns_ ? "    GST Free Component" + FormatCents(loan_.gstFreeAmount, 10) : ""),
    };
    if (loan_.motorVehicle)
        lines.push_back("Motor Vehicle Luxury Limit : " + FormatCents(loan_.luxuryLimit, -10) + "    Private Use  : " +
                        FormatCents(loan_.privateUsePercent, 5) + "%");
    if (!loan_.assetAcquired.empty()) lines.push_back("Asset Acquired : " + loan_.assetAcquired);
    if (!loan_.lender.empty()) lines.push_back("Finance Company: " + loan_.lender);
    if (!loan_.dateOfAcquisition.empty() || !loan_.contractNumber.empty())
        lines.push_back("Date of Acquisition: " +
                        (loan_.dateOfAcquisition.empty() ? std::string("Not Given") : loan_.dateOfAcquisition) +
                        "     Contract Number: " + loan_.contractNumber);
    lines.push_back(Spaces(static_cast<std::size_t>(std::max(width, 0))));

    std::string titles1 = " Instalment  Principal    Interest  Cumulative    Interest   Principal     Account";
    std::string titles2 = std::string(runningDate_ ? "     Date " : "   Number ") +
                          "   Component   Component    Interest       Owing Outstanding     Balance";
    std::string underline = "  " + std::string(80, '=');
    if (gstColumns_) {
        titles1 += "         GST";
        titles2 += "   Component";
        underline += std::string(12, '=');
    }
    if (exclColumn_) {
        titles1 += "    Interest";
        titles2 += "    GST Excl";
        underline += std::string(12, '=');
    }
    lines.push_back(titles1);
    lines.push_back(titles2);
    lines.push_back(underline);
    return lines;
}

// Returns false, and so no body, for an unknown frequency or a zero net principal. With a balloon,
// the first row is the balloon, there is one fewer level payment, and none counts as paid in
// advance. If the instalment cannot be worked out again, it falls back to none when there are no
// level payments. With no interest it falls back to an even share: 1200 over 12 payments gives
// 100. Otherwise it throws.
bool LoanReportRun::ComputeQuantities() {
    balloon_ = kind_ == LoanKind::Lease && loan_.balloon;
    n_ = loan_.paymentCount;
    p_ = loan_.principal;
    r_ = loan_.residual;
    balloonAmount_ = balloon_ ? loan_.balloonAmount : 0;
    levelN_ = balloon_ ? n_ - 1 : n_;
    k_ = balloon_ ? short{0} : AdvancePayments(loan_);
    p0_ = p_ - balloonAmount_;
    if (!IsReportFrequency(m_) || p0_ == 0) return false;
    i_ = loan_.annualRate / (100.0 * m_);
    const double storedInstalment = loan_.instalment;

    if (const auto required = RequiredInstalment(kind_, p0_, i_, levelN_, r_, k_)) {
        a_ = *required;
    } else if (levelN_ <= 0) {
        a_ = 0;  // no level payments: the report is the closing lines alone
    } else if (i_ == 0) {
        a_ = (kind_ == LoanKind::Lease ? p0_ - r_ : p0_) / levelN_;  // an interest-free loan
    } else {
        throw std::runtime_error("the loan's instalment cannot be evaluated at this interest rate");
    }

    if (kind_ == LoanKind::Simple) {
        totalInterest_ = p0_ * i_ * levelN_;
    } else {
        // Interest as the stored instalment would really run the loan down.
        double balance = p0_;
        for (int payment = 1; payment <= levelN_; ++payment) {
            double h = Int(balance * i_ * 100 + 0.5) / 100;
            if (kind_ == LoanKind::Lease && k_ == 1 && payment == 1) h = 0;
            totalInterest_ += h;
            balance = balance + h - storedInstalment;
        }
    }

    // From here on, the schedule and the working copy use the recomputed instalment, rounded to
    // the cent; the interest total above was run with the stored one.
    a_ = Cents(a_);
    loan_.instalment = a_;

    // One Rule of 78 digit per level payment, less the one paid in advance for a lease. Twelve
    // payments give 12 × 13 / 2 = 78 digits, so each digit carries a 78th of the total interest.
    const double digits = kind_ == LoanKind::Lease ? levelN_ - k_ : levelN_;
    const double sumOfDigits = digits * (digits + 1) / 2;
    perDigit_ = sumOfDigits > 0 ? totalInterest_ / sumOfDigits : 0;

    // From the session's GST rate: at 10 percent, exclusive_ is 100/110. totalCharges_ is what the
    // level payments, balloon and residual pay beyond the principal.
    if (gstColumns_) {
        const double rate = session_.gstRate;
        exclusive_ = 100 / (100 + rate);
        fraction_ = rate / (100 + rate);
        taxable_ = p_ != 0 ? 1 - loan_.gstFreeAmount / p_ : 1;
        totalCharges_ = levelN_ * a_ - p_ + balloonAmount_ + r_;
    }
    return true;
}

// Principal and interest of row e (1-based), moving the balance on.
Amounts LoanReportRun::Row(int e) {
    Amounts row;
    // The balloon row repays only the balloon and leaves the balance alone, since balance_ started
    // at p0_.
    if (e == 1 && balloon_) {
        row.principal = balloonAmount_;  // the balance started net of it
        return row;
    }
    // Rule of 78 interest is the number of digits still to run times perDigit_, largest first:
    // with 12 level payments, the first level row takes 12 digits and the last takes 1.
    if (loan_.ruleOf78) {
        // Digits run down over the level payments, so a balloon row takes none.
        const int earlierLevel = e - 1 - (balloon_ ? 1 : 0);
        row.interest = Int(100 * perDigit_ * (levelN_ - earlierLevel) + 0.5) / 100;
    } else {
        // Simple interest charges each period on the whole net principal, and its rows repay no
        // principal, so the balance never falls.
        if (kind_ == LoanKind::Simple) balance_ = p0_;
        row.interest = Int(balance_ * 100 * i_ + 0.5) / 100;
    }
    if (kind_ == LoanKind::Lease && k_ == 1 && e == 1) row.interest = 0;
    row.principal = kind_ == LoanKind::Simple ? 0 : a_ - row.interest;
    balance_ -= row.principal;
    return row;
}

// The GST base depends on the contract: a lease is taxed on its payments, hire purchase on
// principal and interest. Method 2 puts all the GST on the first row. Method 3 adds the
// principal's GST to the first row's own charge. The GST is the base times the taxable share, the
// GST fraction and the car factors, rounded to the cent: a base of 1100 at 10 percent, with
// nothing GST-free and no car, gives 100.
void LoanReportRun::SetGst(Amounts& row, bool firstRow) const {
    const bool lease = loan_.contractKind == ContractKind::Lease;
    const int method = static_cast<int>(loan_.gstMethod);
    const double average = levelN_ != 0 ? totalCharges_ / levelN_ : 0;
    double base = 0;
    if (lease && balloon_ && firstRow) {
        base = row.principal;
    } else if (lease) {
        base = method == 2 ? (firstRow ? p_ + totalCharges_ : average)
             : method == 3 ? (firstRow ? p_ + average : average)
                           : a_;
    } else {
        base = method == 2 ? (firstRow ? p_ + totalCharges_ : row.interest)
             : method == 3 ? (firstRow ? p_ + row.interest : row.interest)
                           : row.principal;
    }
    const double gst0 = Cents(base * taxable_ * fraction_ * luxury_ * business_);
    row.gst = method == 2 && !firstRow ? 0 : gst0;
    row.interestExGst = Cents(firstRow ? row.interest * luxury_ * business_ * exclusive_
                                       : row.interest * luxury_ * business_ - gst0);
}

// The table's columns follow the text report's: a date or an instalment number first, then the GST
// columns under the same conditions. If no table is returned, TableRow does nothing.
void LoanReportRun::StartTable() {
    std::vector<ReportColumn> columns{
        runningDate_ ? ReportColumn{"Date", CellKind::Date} : ReportColumn{"Instalment", CellKind::Count},
        {"Principal Component", CellKind::Money},
        {"Interest Component", CellKind::Money},
        {"Cumulative Interest", CellKind::Money},
        {"Interest Owing", CellKind::Money},
        {"Principal Outstanding", CellKind::Money},
        {"Account Balance", CellKind::Money}};
    if (gstColumns_) columns.push_back({"GST Component", CellKind::Money});
    if (exclColumn_) columns.push_back({"Interest GST Excl", CellKind::Money});
    table_ = kaltor::StartTable(engine_, "Loan Repayments", std::move(columns));
}

// Running cells repeat LeftColumns' figures as of row e. Without them, the row is padded to seven
// cells so the GST cells still sit under their titles.
void LoanReportRun::TableRow(ReportCell first, const Amounts& row, bool running, int e, bool total) {
    if (!table_) return;
    std::vector<ReportCell> cells{std::move(first), ReportCell::Money(row.principal), ReportCell::Money(row.interest)};
    if (running) {
        for (double value : {cumulative_, totalInterest_ - cumulative_, balance_, (n_ - e) * a_ + r_})
            cells.push_back(ReportCell::Money(value));
    } else {
        cells.resize(7);
    }
    if (gstColumns_) cells.push_back(ReportCell::Money(row.gst));
    if (exclColumn_) cells.push_back(ReportCell::Money(row.interestExGst));
    if (total) {
        table_->AddTotal(std::move(cells));
    } else {
        table_->Add(std::move(cells));
    }
}

// Underlines the principal and interest figures and, past the gap left by the running columns, the
// GST figures.
std::string LoanReportRun::Rule(char c) const {
    const std::string mark(9, c);
    std::string line = Spaces(12) + " " + mark + "   " + mark;
    if (gstColumns_) line += Spaces(51) + mark;
    if (exclColumn_) line += Spaces(3) + mark;
    return line;
}

std::string LoanReportRun::GstColumns(double gst, double interestExGst) const {
    std::string text;
    if (gstColumns_) text += FormatCents(gst, 12);
    if (exclColumn_) text += FormatCents(interestExGst, 12);
    return text;
}

// The GST columns after a year or total line, which has no running columns.
std::string LoanReportRun::GstTail(double gst, double interestExGst) const {
    return gstColumns_ ? Spaces(48) + GstColumns(gst, interestExGst) : std::string();
}

// Cumulative interest, interest still owing, balance and what is still to be paid after row e.
std::string LoanReportRun::LeftColumns(int e) const {
    // What is still to be paid counts a_ for every remaining row plus the residual: after row 10
    // of 36 payments of 300 with a residual of 1000, that is 26 × 300 + 1000 = 8800.
    return FormatCents(cumulative_, 12) + FormatCents(totalInterest_ - cumulative_, 12) + FormatCents(balance_, 12) +
           FormatCents((n_ - e) * a_ + r_, 12);
}

// The date steps forward before it is used, so row 1 shows the first payment's month. The text
// line and the table row carry the same figures.
void LoanReportRun::WriteRow(int e, const Amounts& row) {
    std::string number = " ";
    if (runningDate_) {
        runningDate_ = AddMonths(*runningDate_, dateStepMonths_);
        number += FormatDate(*runningDate_, "mm/yy");
    } else {
        number += " " + FormatCents(e, -4);
    }
    TableRow(runningDate_ ? ReportCell::Date(*runningDate_) : ReportCell::Count(e), row, true, e, false);
    engine_.AppendReportLine(number + "    " + FormatCents(row.principal, 12) + FormatCents(row.interest, 12) +
                             LeftColumns(e) + GstColumns(row.gst, row.interestExGst));
}

// Called after the last row of each report year, and after the last row of all. The periodic
// report shows the year as a ruled total line; the yearly report has only this line, with the
// running figures as of row e. The year's totals are then cleared.
void LoanReportRun::CloseYear(int e) {
    PageBreak();
    ++year_;
    const std::string totals = " Year " + FormatCents(year_, -3) + " " + FormatCents(yearTotals_.principal, 12) +
                               FormatCents(yearTotals_.interest, 12);
    TableRow(ReportCell::Text("Year " + std::to_string(year_)), yearTotals_, loan_.reportByYear, e, true);
    if (!loan_.reportByYear) {
        engine_.AppendReportLine(Rule('-'));
        engine_.AppendReportLine(totals + GstTail(yearTotals_.gst, yearTotals_.interestExGst));
        engine_.AppendReportLine(" ");
    } else {
        engine_.AppendReportLine(totals + LeftColumns(e) + GstColumns(yearTotals_.gst, yearTotals_.interestExGst));
    }
    yearTotals_ = Amounts{};
}

void LoanReportRun::WriteClosing() {
    // What the last payment leaves owing against the residual: the rounding of the
    // schedule, or for a simple interest loan the whole principal.
    Amounts closing;
    double shown = 0;
    if (kind_ == LoanKind::Simple) {
        shown = p0_;
    } else {
        // shown works out to the final balance: a balance of 1000.37 against a residual of 1000
        // gives interest of -0.37 and shown 1000.37.
        closing.interest = r_ - balance_;
        shown = r_ - closing.interest;
    }
    closing.principal = shown;
    std::string line = " Resid/Adj " + FormatCents(shown, 11) + FormatCents(closing.interest, 12);
    if (gstColumns_) {
        const int method = static_cast<int>(loan_.gstMethod);
        // Method 3 taxes the adjustment's interest and the others the shown amount. Method 2 adds
        // none here.
        const double taxed = method == 3 ? closing.interest : shown;
        closing.gst = method == 2 ? 0 : Cents(taxed * taxable_ * fraction_ * luxury_ * business_);
        if (exclColumn_) closing.interestExGst = Cents(closing.interest * luxury_ * business_ - closing.gst);
        line += GstTail(closing.gst, closing.interestExGst);
    }
    grand_.Add(closing);
    engine_.AppendReportLine(line);
    TableRow(ReportCell::Text("Resid/Adj"), closing, false, n_, false);

    PageBreak();
    engine_.AppendReportLine(Rule('-'));
    engine_.AppendReportLine("    TOTAL " + FormatCents(grand_.principal, 12) + FormatCents(grand_.interest, 12) +
                             GstTail(grand_.gst, grand_.interestExGst));
    engine_.AppendReportLine(Rule('='));
    TableRow(ReportCell::Text("TOTAL"), grand_, false, n_, true);

    // The combined car factor is printed to four decimals: 0.75 × 0.75 gives 0.5625.
    if (loan_.motorVehicle) {
        const float factor = luxury_ * business_;
        engine_.AppendReportLine(" ");
        engine_.AppendReportLine(
            "       Please Note: Because of the Luxury Limit and/or Private Use, a reducing factor of " +
            Trim(FormatFixed(static_cast<double>(factor), 10, 0.0001)));
        engine_.AppendReportLine("                    has been applied to the GST Calculations");
        engine_.AppendReportLine(" ");
    }
}

// position counts the payments already in the current report year, and starts so that the first
// year holds firstYearPayments. At 12 a year with 3 in the first year it starts at 9, so the first
// year closes after row 3, then every 12 rows, and at the last row.
void LoanReportRun::WriteBody() {
    if (!ComputeQuantities()) return;
    StartTable();
    int position = m_ - std::clamp<int>(loan_.firstYearPayments, 1, m_);
    balance_ = p0_;
    // SetGst needs the row's principal and interest, and the totals take the row only once its GST
    // is set.
    for (int e = 1; e <= n_; ++e) {
        Amounts row = Row(e);
        if (gstColumns_) SetGst(row, e == 1);
        cumulative_ += row.interest;
        if (!loan_.reportByYear) WriteRow(e, row);
        yearTotals_.Add(row);
        grand_.Add(row);
        if (position == m_ - 1 || e == n_) {
            CloseYear(e);
            position = 0;
        } else {
            ++position;
        }
    }
    WriteClosing();
}

class LoanReport : public ReportGenerator {
public:
    explicit LoanReport(const LoanCase& loan) : loan_(loan) {}

    void Generate(ReportEngine& engine) override {
        const BusyPointer busy(engine.GetPlatform());
        // The body recomputes the instalment; each run starts from the loan as handed over.
        LoanCase loan = loan_;
        LoanReportRun run(engine, loan);
        // The heading is set, as code 1, only when the engine has none yet; a later generation on
        // the same engine keeps the first one.
        if (engine.CurrentHeadingCode() < 1) {
            engine.SetHeadingCode(1);
            engine.Heading().Size(1);
            engine.Heading().SetLines(1, run.HeadingLines());
        }
        if (ReportTables* tables = engine.TableSink()) {
            std::vector<std::string> lines = run.HeadingLines();
            lines.resize(lines.size() - 3);  // the column titles: the table has its own
            tables->heading = CaptionLines(lines);
        }
        run.WriteBody();
        engine.SetGenerationDone();
    }

private:
    LoanCase loan_;
};

}  // namespace

// The generator works from its own copy of the loan.
std::unique_ptr<ReportGenerator> MakeLoanReport(const LoanCase& loan) { return std::make_unique<LoanReport>(loan); }

// The report's mode and width, and a factory that builds a generator from the copy of the loan
// captured here.
PreparedReport LoanReportOf(const LoanCase& loan) {
    return {kLoanReportMode, LoanReportWidth(loan), [loan] { return MakeLoanReport(loan); }};
}

}  // namespace kaltor
