#pragma once
#include <QString>
#include <string>

#include "calculators/caserecords.h"
#include "desktop/nativepath.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// What every window is handed: the one session of the run, the platform and the
// cases of the run's calculators.
struct AppContext {
    SessionState& session;
    Platform& platform;
    CaseRecords cases{};
};

// The core keeps Windows-1252 text; Qt keeps Unicode. Not for paths: PathToQt/PathFromQt.
QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& text);

}  // namespace kaltor
