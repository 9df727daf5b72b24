#pragma once
// One calculator: its record, its field table and its rules, written once. Its
// window and its kaltor-cli case kind are both built on it, so a figure typed in
// the window and the same figure in a case file are read, checked, calculated and
// reported by the same code.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/reportengine.h"
#include "shell/fieldtable.h"
#include "shell/gridtable.h"
#include "shell/session.h"

namespace kaltor {

enum class ProblemKind {
    NotReady,    // the window would not let it be tried (its button is greyed out)
    Warning,     // the user is told; the calculation still goes on
    Refused,     // a check failed: nothing was calculated
    NoSolution,  // the figures have no answer
    Error,       // an unexpected failure: "An Error Has Occurred" and its number
};

// What stopped (or, for a warning, accompanied) a calculation.
struct Problem {
    ProblemKind kind = ProblemKind::Refused;
    std::string message;  // the text of the message box
    std::string field;    // key of the box the focus goes back to; empty for none
    int errorNumber = 0;  // ProblemKind::Error

    bool Stops() const { return kind != ProblemKind::Warning; }

    static Problem Refusal(std::string message, std::string field = {}) {
        return {ProblemKind::Refused, std::move(message), std::move(field), 0};
    }
    static Problem Warn(std::string message, std::string field = {}) {
        return {ProblemKind::Warning, std::move(message), std::move(field), 0};
    }
};

// Nothing when all went well.
using Outcome = std::optional<Problem>;

// What a grid cell's rule did with a typed text. A problem that stops refuses the text:
// the row is left as it was and the cell shows what it showed before; a refusal with no
// message text is refused quietly. After Enter the cursor moves as `move` says, whether
// the text was taken or not.
struct CellOutcome {
    Outcome problem;
    CellMove move = CellMove::Stay;

    bool Taken() const { return !problem || !problem->Stops(); }
};

template <class CaseT>
class Calculator {
public:
    using Case = CaseT;
    virtual ~Calculator() = default;

    // The record's name, which is also the section of its case files.
    virtual std::string Section() const = 0;
    // One line for the case-file help.
    virtual std::string Summary() const = 0;
    virtual const FieldTable<Case>& Fields() const = 0;

    // The field of the table by its key; a missing key is a fault of the calculator.
    const Field<Case>& FieldOf(const std::string& key) const {
        const Field<Case>* field = FindField(Fields(), key);
        if (field == nullptr) throw std::logic_error("no field " + key + " in " + Section());
        return *field;
    }

    // A case as its window opens: every field that is not derived at its default,
    // then the derived ones through Complete.
    Case NewCase(const SessionState& session) const {
        Case record = StartCase(session);
        Complete(record, {}, session);
        return record;
    }

    // Every field that is not derived at its default; what a case file starts from.
    Case StartCase(const SessionState& session) const {
        Case record = Blank(session);
        for (const Field<Case>& field : Fields()) {
            if (field.derived || field.type == FieldType::Result || field.Numbered()) continue;
            const double value = field.IsNumber() ? LeadingNumber(field.defaultText) : 0.0;
            StoreField(record, field, value, field.defaultText);
        }
        return record;
    }

    // The fields that follow others, for those not given (a case file names the keys it
    // gave), and the checks only the whole case can make.
    virtual Outcome Complete(Case&, const std::vector<std::string>& given, const SessionState&) const {
        (void)given;
        return std::nullopt;
    }

    // A box was typed into (TypeField has stored it): what else the box changes.
    virtual void Typed(Case&, const std::string& key, const SessionState&) const { (void)key; }

    // A box is left: its own check (the calculation repeats it).
    virtual Outcome Leave(const Case&, const std::string& key, const SessionState&) const {
        (void)key;
        return std::nullopt;
    }

    // Calculate (or recalculate): the checks, then the results into the record.
    virtual Outcome Calculate(Case&, const SessionState&) const = 0;

    // What Display, Print and File do before their window opens: calculate, then hand
    // over the report with its own copy of the figures.
    virtual Outcome PrepareReport(Case&, const SessionState&, PreparedReport&) const {
        return Problem{ProblemKind::NotReady, Section() + " has no report", {}, 0};
    }

    // Types a box: stores the text as the box rounds it, then its consequences.
    void Type(Case& record, const std::string& key, const std::string& typed, const SessionState& session) const {
        TypeField(record, FieldOf(key), typed);
        Typed(record, key, session);
    }

protected:
    // The record before any default is applied.
    virtual Case Blank(const SessionState&) const { return Case{}; }
};

}  // namespace kaltor
