/*
 * Checks error reporting at both its ends: the record added to the error file and the alert shown
 * to the player. Alerts go to a sink that keeps them, so a test can read style, title and text
 * afterwards. Where the error file lies is state of the process: InitErrorFile moves it from the
 * working directory to the Library folder, which makes the order of tests matter. The pending
 * system error is shared state too; it is set by one call and both shown and cleared by
 * SystemError.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/kovException.h"
#include "platform/Alert.h"
#include "support/DataFolderFixture.h"

namespace {

using platform::AlertStyle;

// The folder that holds the error file goes between this text and kClosingEnd, so the tests join
// start, folder and end.
const std::string kClosingStart = "Please report this problem to support@larkspire.example with a "
                                  "description of the situation that resulted in this error, along "
                                  "with a copy of the 'quorvel.error' file (from ";
const std::string kClosingEnd = ") and a screenshot, if possible.  The program will now exit.";

// The record with its time line checked and replaced by a fixed one.
std::string Normalised(const std::string& records)
{
    // The day of the month may be padded with a space, so both " 5" and "15" match. A title line
    // in another form is left as it is, and the comparison with "TITLE" then fails.
    static const std::regex time(
        "Larkspire 3\\.20 error - (Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 0-9]\\d "
        "\\d{2}:\\d{2}:\\d{2} \\d{4}\n\n");
    return std::regex_replace(records, time, "TITLE\n\n");
}

// The bare name, before InitErrorFile, lies in the working directory. (Each test runs in its
// own process under ctest; run as one process, later tests have already moved the file.)
TEST(ErrorFile, BeforeInitTheFileIsInTheWorkingDirectory)
{
    // No test moves the file back, so once the path has changed this case cannot be set up any
    // more.
    if (std::strcmp(GetErrorFilePath(), "quorvel.error") != 0)
        GTEST_SKIP() << "the error file was already placed";
    testsupport::TempFolder folder;
    // Declared after the folder, the guard is destroyed first, so the process has left the folder
    // before the folder object goes.
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    platform::ScopedAlertSink alerts;
    ReportError(nullptr);
    EXPECT_EQ(Normalised(folder.Read("quorvel.error")),
              "TITLE\n\nUnidentified exception.\n-----\n");
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    // The bare file name has no folder part, so the alert names the working directory instead.
    EXPECT_EQ(alerts.Alerts()[0].informative,
              "An unidentified error has occurred in Larkspire.\n\n" + kClosingStart +
                  testsupport::CurrentFolder() + kClosingEnd);
}

class ErrorReportTest : public testsupport::DataFolderFixture {
protected:
    // A new sink for each test means that alerts are counted from zero.
    platform::ScopedAlertSink alerts;
};

TEST_F(ErrorReportTest, RecordsAccumulateInTheLibraryFolder)
{
    InitErrorFile(); // before the data folder's name is set, as the run function does
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    // The file lies in Library itself, not in Library/Larkspire, and naming the data folder
    // afterwards does not move it.
    EXPECT_EQ(std::string(GetErrorFilePath()), Library() + "/quorvel.error");

    ReportError(nullptr);
    ReportException(kovException("kovGame::Load"));
    // The second report is appended to the first and does not replace it. The text given to the
    // exception appears neither in its record nor in its alert, which says "[unknown]".
    EXPECT_EQ(Normalised(temp.Read("library/quorvel.error")),
              "TITLE\n\nUnidentified exception.\n-----\n"
              "TITLE\n\nNo exception information available.\nStack dump:\n(unavailable)\n-----\n");

    ASSERT_EQ(alerts.Alerts().size(), 2u);
    // Both kinds of report share the style and the title; only the informative text tells them
    // apart.
    for (const platform::Alert& alert : alerts.Alerts()) {
        EXPECT_EQ(alert.style, AlertStyle::Critical);
        EXPECT_EQ(alert.message, "An unexpected error has occurred.");
    }
    // The player is told the folder where the file really is.
    EXPECT_EQ(alerts.Alerts()[0].informative,
              "An unidentified error has occurred in Larkspire.\n\n" + kClosingStart + Library() +
                  kClosingEnd);
    EXPECT_EQ(alerts.Alerts()[1].informative, "The following error has occurred in Larkspire:\n"
                                              "\t[unknown]\n\n" +
                                                  kClosingStart + Library() + kClosingEnd);
}

TEST_F(ErrorReportTest, UnwritableErrorFileStillShowsTheAlert)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    InitErrorFile();
    // Opening a directory for writing fails even for root, which removed write permission would
    // not ensure.
    ASSERT_EQ(mkdir(GetErrorFilePath(), 0700), 0); // a folder where the file should be
    ReportError(nullptr);
    // The failed write neither holds back the alert nor adds one of its own.
    EXPECT_EQ(alerts.Alerts().size(), 1u);
}

TEST_F(ErrorReportTest, AlertFunctionsShowTheirTexts)
{
    // The sink gives this number as the pressed button, and AlertMessage must hand it back to its
    // caller.
    alerts.SetResponse(1001);
    ErrorMessage("Unable to load card set (*.cards) files.\n");
    EXPECT_EQ(AlertMessage("Title", "Text"), 1001);
    // A null text still gives an alert, with an empty informative text.
    ErrorMessage(nullptr);
    ASSERT_EQ(alerts.Alerts().size(), 3u);
    EXPECT_EQ(alerts.Alerts()[0].style, AlertStyle::Critical);
    EXPECT_EQ(alerts.Alerts()[0].message, "Error");
    EXPECT_EQ(alerts.Alerts()[0].informative, "Unable to load card set (*.cards) files.\n");
    EXPECT_EQ(alerts.Alerts()[1].style, AlertStyle::Warning);
    EXPECT_EQ(alerts.Alerts()[1].message, "Title");
    EXPECT_EQ(alerts.Alerts()[1].informative, "Text");
    EXPECT_EQ(alerts.Alerts()[2].informative, "");
}

TEST_F(ErrorReportTest, SystemErrorReportsAndClearsThePendingError)
{
    // A null description means that only the code is set, so the text must come from the code. A
    // null reason leaves the title at "System Error".
    struct Case {
        int code;
        const char* description;
        const char* reason;
        std::string title;
        std::string text;
    };
    // EINVAL has a system text, while -50 and 0 get the "unknown error" line with their number.
    // With EIO the given description wins over the code's own text, and the reason becomes the
    // title.
    for (const Case& c :
         {Case{EINVAL, nullptr, nullptr, "System Error", "Invalid argument"},
          Case{-50, nullptr, nullptr, "System Error", "An unknown error (-50) has occurred.\n"},
          Case{0, nullptr, nullptr, "System Error", "An unknown error (0) has occurred.\n"},
          Case{EIO, "The file could not be copied.", "Disk full", "Disk full",
               "The file could not be copied."},
          Case{0, "Copy failed.", nullptr, "System Error", "Copy failed."}}) {
        SCOPED_TRACE(c.code);
        // The sink lives through the whole loop; without this, index 0 would still be the first
        // case's alert.
        alerts.Clear();
        SetSystemErrorCode(c.code);
        if (c.description)
            SetSystemError(c.description, c.reason);
        SystemError();
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_EQ(alerts.Alerts()[0].style, AlertStyle::Critical);
        EXPECT_EQ(alerts.Alerts()[0].message, c.title);
        EXPECT_EQ(alerts.Alerts()[0].informative, c.text);
        // Showing the error uses it up, both code and text, so that it is not reported a second
        // time.
        EXPECT_EQ(GetSystemErrorCode(), 0);
        EXPECT_FALSE(HasSystemError());
    }
}

TEST(AlertSink, HeadlessDefaultAnswersWithTheFirstButton)
{
    // No scoped sink is in place here, so AlertMessage reaches the default one. That one outlives
    // the test and may hold earlier alerts, hence the Clear.
    platform::HeadlessAlertSink& sink = platform::DefaultAlertSink();
    sink.Clear();
    EXPECT_EQ(AlertMessage("a", "b"), platform::kAlertFirstButton);
    ASSERT_FALSE(sink.Alerts().empty());
    EXPECT_EQ(sink.Alerts().back().message, "a");
    // With the alert from above, kKept + 11 alerts are run in all. The list must stop growing at
    // kKept, so a long headless run does not use ever more memory.
    for (std::size_t i = 0; i < platform::HeadlessAlertSink::kKept + 10; ++i)
        sink.Run({});
    EXPECT_EQ(sink.Alerts().size(), platform::HeadlessAlertSink::kKept);
}

} // namespace
