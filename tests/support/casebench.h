#pragma once
// A session and the record of cases a case file fills, held together as kaltor-cli
// holds them.
#include "calculators/casefile.h"
#include "calculators/caserecords.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor::testing {

struct CaseBench {
    SessionState session;
    CaseRecords cases;
    CaseContext context{session, cases};

    explicit CaseBench(const std::string& sessionDate = "01/07/2024") {
        session.dates = DateSettingsFor('d');
        session.sessionDate = sessionDate;
    }
    CaseBench(const CaseBench&) = delete;
    CaseBench& operator=(const CaseBench&) = delete;

    // Starts afresh: a new session with the same dates and no cases.
    void Reset() {
        const DateSettings dates = session.dates;
        const std::string today = session.sessionDate;
        session = SessionState{};
        session.dates = dates;
        session.sessionDate = today;
        cases.Clear();
    }
};

}  // namespace kaltor::testing
