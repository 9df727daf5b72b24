#pragma once
#include <QString>
#include <set>
#include <string>

#include "calculators/caserecords.h"
#include "desktop/nativepath.h"
#include "shell/datafiles.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// Shows, while it lives, each user's copy of a data file that is refused (ChooseDataFile)
// in a warning box: once a run, whichever window read the file.
class DataFileRefusalBoxes {
public:
    DataFileRefusalBoxes(Platform& platform, const SessionState& session);
    ~DataFileRefusalBoxes();
    DataFileRefusalBoxes(const DataFileRefusalBoxes&) = delete;
    DataFileRefusalBoxes& operator=(const DataFileRefusalBoxes&) = delete;

private:
    void Show(const std::string& refusal);
    Platform& platform_;
    const SessionState& session_;
    std::set<std::string> shown_;
    DataFileRefusalListener replaced_;
};

// What every window is handed: the one session of the run, the platform and the
// cases of the run's calculators.
struct AppContext {
    SessionState& session;
    Platform& platform;
    CaseRecords cases{};
    DataFileRefusalBoxes refusals{platform, session};
};

// The core keeps Windows-1252 text; Qt keeps Unicode. Not for paths: PathToQt/PathFromQt.
QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& text);

}  // namespace kaltor
