#pragma once
#include <QString>
#include <string>

#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// What every window is handed: the one session of the run and the platform.
struct AppContext {
    SessionState& session;
    Platform& platform;
};

// The core keeps Windows-1252 text; Qt keeps Unicode.
QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& text);

}  // namespace kaltor
