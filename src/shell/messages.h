#pragma once
#include <initializer_list>
#include <string>
#include <system_error>

#include "shell/platform.h"

namespace kaltor {

struct SessionState;

enum class FileErrorForm { Short, Long, Open };

// Text of a classic run-time file error number (52 to 76), in one of its three forms.
std::string FileErrorText(int number, FileErrorForm form);

// Maps a system error (errno value) to the classic file error numbers.
// An error with no counterpart gives 1000 + errno, which FileErrorText shows as text D.
int FileErrorNumber(int errnoValue);
int FileErrorNumber(const std::error_code& ec);

// "An Error Has Occurred", empty line, "Error Message " + n.
std::string ErrorOccurredText(int number);

// The program's message conventions, all titled MessageTitle unless stated.
// A question (or any other box) titled MessageTitle; returns the answer.
MessageAnswer Ask(Platform& platform, const SessionState& session, MessageKind kind, MessageButtons buttons,
                  const std::string& text, MessageAnswer defaultButton = MessageAnswer::Ok);
void ShowWarning(Platform& platform, const SessionState& session, const std::string& text);
void ShowError(Platform& platform, const SessionState& session, const std::string& text);
void ShowInformation(Platform& platform, const SessionState& session, const std::string& text);
// Beep, normal pointer, FileErrorText as an error box.
void ReportFileError(Platform& platform, const SessionState& session, int number, FileErrorForm form);
// The same with the text a file's reader gives (which names the file and what is wrong).
void ReportFileProblem(Platform& platform, const SessionState& session, const std::string& text);
// Beep and the "An Error Has Occurred" error box.
void ReportUnexpectedError(Platform& platform, const SessionState& session, int number);
// Beep and a warning box: the usual validation failure.
void ValidationWarning(Platform& platform, const SessionState& session, const std::string& text);

// Joins lines with the session's line separator (a line feed).
std::string JoinLines(std::initializer_list<std::string> lines);

}  // namespace kaltor
