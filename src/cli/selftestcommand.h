#pragma once
// kaltor-cli selftest: the published figures replayed against the tables in use.
#include <string>
#include <vector>

#include "shell/session.h"

namespace kaltor {

extern const char* const kSelfTestHelp;

// `args` from "selftest" on; 0 when every figure agrees, 4 when one does not.
int SelfTestCommand(const SessionState& session, const std::vector<std::string>& args);

}  // namespace kaltor
