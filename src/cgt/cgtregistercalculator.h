#pragma once
// The capital gains register as a calculator: the module's record of the run, its field
// table (the keys of a [CgtRegister] case file), the rules of its boxes and the schedule
// handed to the report windows. The module's windows and kaltor-cli both work through
// CgtRegisterRules(), so a parcel typed into the grid and the same parcel in a case file
// are checked, looked up and reported by the same code.
#include <filesystem>
#include <string>
#include <vector>

#include "cgt/cgtrecords.h"
#include "cgt/cgtregister.h"
#include "cgt/cpitable.h"
#include "cgt/incomeyearsummary.h"
#include "report/calculator.h"

namespace kaltor {

// The module's record: the register, and the CPI table its parcels' dates are looked up
// in. The table is read afresh as the data-entry and CPI windows open and as a case file
// starts; the CPI window edits it in place.
struct CgtRegisterCase : CgtRegister {
    CpiTable cpi;
    CgtFileStatus cpiStatus;  // how the table was last read (53 with no message: no file)
    // The income year to sum up (the year ending 30 June of it); 0 for none. An earlier
    // years' net capital loss given without its year is applied before the dated ones.
    int incomeYear = 0;
    double priorNetLoss = 0;
    IncomeYearSummary summary;  // of incomeYear, once calculated
};

// The register's earlier losses with a case's undated one first.
std::vector<PriorLoss> CaseEarlierLosses(const CgtRegisterCase& reg);
// The summary of the case's income year, the CPI table giving the September 1999 figure.
IncomeYearSummary CaseIncomeYearSummary(const CgtRegisterCase& reg);

// Reads the CPI table of the session's folders (the user's copy, else the shipped one)
// into the case; the status is also kept in the case.
CgtFileStatus LoadCaseCpiTable(CgtRegisterCase& reg, const SessionState& session);

// Reads a register data file for its schedule outside the windows: the register, and for
// a CPI figure the file leaves empty (a file written by KALTOR never does) the figure of
// its date's quarter from the session's CPI table. reg is unchanged on error.
CgtFileStatus LoadRegisterForReport(const std::filesystem::path& path, const SessionState& session,
                                    CgtRegisterCase& reg);

class CgtRegisterCalculator : public Calculator<CgtRegisterCase> {
public:
    CgtRegisterCalculator();

    std::string Section() const override { return "CgtRegister"; }
    std::string Summary() const override;
    const FieldTable<CgtRegisterCase>& Fields() const override { return fields_; }

    // Leaving a box of the entity: double quotes become apostrophes, and a year end that
    // is a date takes its long form. Case files get the same for the keys they give.
    void LeaveEntityBox(CgtRegister& reg, const std::string& key, const DateSettings& dates) const;

    // The texts of the entity and a CPI table that could not be read whole.
    Outcome Complete(CgtRegisterCase& reg, const std::vector<std::string>& given,
                     const SessionState& session) const override;
    // The rows were checked as they were typed or read; with an income year, its summary.
    Outcome Calculate(CgtRegisterCase& reg, const SessionState& session) const override;
    // Display, Print and Text File: the rows with no code go and the rest are sorted in
    // the register itself (a later save writes that order), then the schedule of a copy,
    // followed by the income year's summary when the case names a year.
    Outcome PrepareReport(CgtRegisterCase& reg, const SessionState& session, PreparedReport& report) const override;

protected:
    // A case file's register starts empty, with the CPI table of the session's folders.
    CgtRegisterCase Blank(const SessionState& session) const override;

private:
    FieldTable<CgtRegisterCase> fields_;
};

const CgtRegisterCalculator& CgtRegisterRules();

}  // namespace kaltor
