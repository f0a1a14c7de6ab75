/*
 * Shows alerts, keeps one pending platform error and writes the fatal error record. The setters
 * fill the pending code and error, and SystemError turns them into one alert and clears both. A
 * fatal report runs from ReportException or ReportError through WriteErrorFile to the alert. The
 * path of the error file is shared state that InitErrorFile sets, so that call belongs after the
 * data folder is chosen and before a report is needed.
 */
#include "library/clError.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <unistd.h>

#include "library/clDataFile.h"
#include "library/clString.h"
#include "library/kovException.h"
#include "platform/Alert.h"
#include "platform/Log.h"

namespace {

const char kProductTitle[] = "Larkspire";
const char kVersionText[] = "3.20";
const char kErrorFileName[] = "quorvel.error";
const char kSupportAddress[] = "support@larkspire.example";

// Its last component must stay equal to kErrorFileName, since ReportError names the file by that
// constant and takes only the folder from this path.
char gErrorFilePath[1024] = "quorvel.error";

struct PendingError {
    std::string description;
    std::string failureReason; // empty when the error gives none
};

// The pending error and the code are set separately. When both are present, SystemError shows the
// error's own text and not the code.
std::optional<PendingError> gPendingError;
std::int32_t gPendingCode = 0;

// The folder that holds the error file, as the player can find it.
std::string ErrorFileFolder()
{
    std::string path = gErrorFilePath;
    std::string::size_type slash = path.rfind('/');
    // Without a slash the file lies in the working directory, so that is asked for; "." stands in
    // when it cannot be told.
    if (slash == std::string::npos) {
        char folder[1024];
        return getcwd(folder, sizeof folder) ? folder : ".";
    }
    // A slash at index 0 is the root itself, where cutting before the slash would leave nothing:
    // "/quorvel.error" gives "/", while "/a/quorvel.error" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void ErrorMessage(const char* text)
{
    // Null must not reach a "%s" or the alert, so it becomes an empty text.
    if (!text)
        text = "";
    platform::Log("_ErrorMessage: %s", text);
    platform::RunAlert(platform::AlertStyle::Critical, "Error", text);
}

namespace {
// Shared by the warning and the informational alert. kind appears only in the log line; the return
// value is that of RunAlert.
int LoggedAlert(platform::AlertStyle style, const char* kind, const char* title, const char* text)
{
    if (!title)
        title = "";
    if (!text)
        text = "";
    platform::Log("%s: %s -> %s", kind, title, text);
    return platform::RunAlert(style, title, text);
}
} // namespace

int AlertMessage(const char* title, const char* text)
{
    return LoggedAlert(platform::AlertStyle::Warning, "AlertMessage", title, text);
}

int InformationMessage(const char* title, const char* text)
{
    return LoggedAlert(platform::AlertStyle::Informational, "InformationMessage", title, text);
}

void SetSystemErrorCode(std::int32_t code) { gPendingCode = code; }

void SetSystemError(const char* description, const char* failureReason)
{
    // A null description still makes an error pending, with an empty text. The code is left as it
    // is.
    gPendingError =
        PendingError{description ? description : "", failureReason ? failureReason : ""};
}

std::int32_t GetSystemErrorCode() { return gPendingCode; }

// Tells only of an error with a description; a code set alone does not count.
bool HasSystemError() { return gPendingError.has_value(); }

void SystemError()
{
    char text[1024];
    // The fallback text, used when neither an error nor a known code is pending. Code 0 also ends
    // here, as "An unknown error (0) has occurred."
    clString::Format(text, sizeof text, "An unknown error (%d) has occurred.\n", gPendingCode);
    // Without an error object, the platform's description of the code stands in for one; a
    // code the platform does not know keeps the text above.
    if (!gPendingError && gPendingCode != 0) {
        // strerrordesc_np returns null for a number it does not know. For ENOENT it gives "No such
        // file or directory", shown under the title "System Error".
        if (const char* description = strerrordesc_np(gPendingCode))
            gPendingError = PendingError{description, ""};
    }
    std::string title = "System Error";
    if (gPendingError) {
        // The description replaces the fallback text, and a failure reason, when there is one,
        // becomes the title.
        clString::Copy(text, sizeof text, gPendingError->description.c_str());
        if (!gPendingError->failureReason.empty())
            title = gPendingError->failureReason;
    }
    platform::Log("_SystemError: %s -> %s", title.c_str(), text);
    platform::RunAlert(platform::AlertStyle::Critical, title, text);
    // Both are cleared once shown, so a later call does not report the same failure again.
    gPendingError.reset();
    gPendingCode = 0;
}

void ReportError(const kovException* exception)
{
    // The step goes to the log only; neither the alert nor the record carries it.
    if (exception && exception->GetStep())
        platform::Log("ReportError: %s", exception->GetStep());
    // The closing request names the folder where the error file really is.
    std::string folder = ErrorFileFolder();
    char closing[1024];
    clString::Format(closing, sizeof closing,
                     "Please report this problem to %s with a description of the situation that "
                     "resulted in this error, along with a copy of the '%s' file (from %s) and a "
                     "screenshot, if possible.  The program will now exit.",
                     kSupportAddress, kErrorFileName, folder.c_str());
    char text[1024];
    // The two branches differ only in their opening; the request in closing ends both.
    if (exception)
        clString::Format(text, sizeof text, "The following error has occurred in %s:\n\t%s\n%s",
                         kProductTitle, "[unknown]\n", closing);
    else
        clString::Format(text, sizeof text, "An unidentified error has occurred in %s.\n\n%s",
                         kProductTitle, closing);
    // The record is written first, so that it survives an alert that cannot be shown.
    WriteErrorFile(exception);
    platform::RunAlert(platform::AlertStyle::Critical, "An unexpected error has occurred.", text);
}

void ReportException(const kovException& exception) { ReportError(&exception); }

void InitErrorFile()
{
    char folder[1024];
    // On failure the path stays as it was, so a report still has a file to go to.
    if (!clDataFile::GetPath(folder, sizeof folder, nullptr))
        return;
    // The result is not looked at: if the folder cannot be made, WriteErrorFile finds that it
    // cannot open the file and returns.
    clDataFile::CreateFolder(nullptr);
    std::string path = std::string(folder) + "/" + kErrorFileName;
    // A path that does not fit is not cut to some other file: the previous one stays.
    if (path.size() < sizeof gErrorFilePath)
        std::memcpy(gErrorFilePath, path.c_str(), path.size() + 1);
}

void WriteErrorFile(const kovException* exception)
{
    // Append mode keeps earlier records and creates the file when it is missing.
    std::FILE* file = std::fopen(gErrorFilePath, "a");
    if (!file)
        return;
    std::time_t now = std::time(nullptr);
    char when[64];
    // ctime_r ends its text with a newline, and so does the substitute. With the newline printed
    // below, a blank line follows the heading in both cases.
    if (!ctime_r(&now, when))
        clString::Copy(when, sizeof when, "(unknown time)\n");
    std::fprintf(file, "%s %s error", kProductTitle, kVersionText);
    std::fprintf(file, " - %s\n", when);
    if (exception) {
        std::fputs("No exception information available.\n", file);
        std::fputs("Stack dump:\n", file);
        std::fputs("(unavailable)\n", file);
    } else {
        std::fputs("Unidentified exception.\n", file);
    }
    std::fputs("-----\n", file);
    std::fclose(file);
}

const char* GetErrorFilePath() { return gErrorFilePath; }
