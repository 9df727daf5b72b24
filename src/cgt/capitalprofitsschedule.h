#pragma once
// The capital profits schedule (report mode 7): the register's parcels grouped by code, each
// parcel held over a year worked out three ways (book profit, profit on the CPI-indexed
// cost, and the discounted "Ralph" profit) with the better of the last two, group totals
// and a grand total.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cgt/cgtregister.h"
#include "report/reportengine.h"

namespace kaltor {

struct ReportTable;

constexpr int kCgtReportMode = 7;
constexpr int kCgtReportWidth = 142;
// Rows handled in one generator call before it hands back to the reader.
constexpr int kCgtRowsPerCall = 21;

// ReportWidth of the schedule: -1 (no report) while the results are not marked valid.
int CgtReportWidth(const SessionState& session);

// "Individual - Factor .5", "Super Fund - Factor .66", "Company - Factor 1.0".
std::string EntityFactorText(EntityType type);

// The generator works on its own copy of the register. It removes the rows with an empty
// code and sorts the rest (PrepareScheduleRows); the window applies the same preparation to
// the register it keeps, so that a later save writes the schedule's order. A register
// already prepared can be shared by every generator of a prepared report instead of copied
// for each; one shared that is not prepared is copied and prepared all the same.
class CapitalProfitsSchedule : public ReportGenerator {
public:
    explicit CapitalProfitsSchedule(CgtRegister reg);
    explicit CapitalProfitsSchedule(std::shared_ptr<const CgtRegister> reg);
    void Generate(ReportEngine& engine) override;

private:
    enum class Kind { Single, Pooled };  // "S", and "R" for codes beginning with "*"
    using Totals = std::array<double, 9>;  // 1 cost ... 8 best result; element 0 unused

    void Begin(ReportEngine& engine);
    // Appends the detail line of a row; false when its dates are missing.
    bool DetailLine(ReportEngine& engine, const ParcelRow& row, Kind kind);
    void GroupEnd(ReportEngine& engine, bool endOfData);
    void EndOfData(ReportEngine& engine);
    // The total line, and when a figure is too wide for its column, a continuation line
    // that prints it in full.
    std::vector<std::string> TotalLines(const std::string& label, const Totals& totals) const;
    std::string ShortDate(long day) const;
    void TotalRow(const std::string& code, const std::string& label, const Totals& totals);

    std::shared_ptr<const CgtRegister> reg_;  // prepared; never null
    std::string shortMask_;
    std::size_t next_ = 0;
    std::string previousCode_;
    int groupsStarted_ = 0;
    int groupDetailLines_ = 0;
    Kind groupKind_ = Kind::Single;
    bool lastExempt_ = false;
    bool lastDiscount_ = false;
    Totals group_{};
    Totals grand_{};
    ReportTable* table_ = nullptr;
    std::string groupDescription_;
};

std::unique_ptr<ReportGenerator> MakeCapitalProfitsSchedule(CgtRegister reg);
std::unique_ptr<ReportGenerator> MakeCapitalProfitsSchedule(std::shared_ptr<const CgtRegister> reg);

}  // namespace kaltor
