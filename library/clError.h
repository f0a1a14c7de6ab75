// Error reporting: the alert functions, the pending platform error, and the fatal report that
// shows a critical alert and appends a record to the error file "quorvel.error".
#pragma once

#include <cstdint>

class kovException;

// Logs the text, then shows a critical alert "Error" with the text.
void ErrorMessage(const char* text);
// Logs title and text, then shows a warning alert; returns the button chosen.
int AlertMessage(const char* title, const char* text);
// Logs title and text, then shows an informational alert (news that all went well).
int InformationMessage(const char* title, const char* text);

// The pending platform error that SystemError reports: a status code (an errno value), and
// optionally an error with its own description and failure reason.
void SetSystemErrorCode(std::int32_t code);
void SetSystemError(const char* description, const char* failureReason);
std::int32_t GetSystemErrorCode();
bool HasSystemError();
// Reports the pending error in a critical alert, then clears it and the code.
void SystemError();

// The fatal report: a critical alert, and a record appended to the error file. The caller
// ends the program. Null stands for a failure that is not an engine exception.
void ReportError(const kovException* exception);
void ReportException(const kovException& exception);

// Places the error file in the data folder as it is at the time of the call; until then it is
// "quorvel.error" in the working directory.
void InitErrorFile();
// Appends the error record; nothing happens when the file cannot be opened.
void WriteErrorFile(const kovException* exception);
const char* GetErrorFilePath();
