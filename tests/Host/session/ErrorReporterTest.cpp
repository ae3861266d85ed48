/*
 * Checks that reported errors and message boxes are kept for later inspection and echoed as single
 * lines to a stream when one is given. Errors go in through ReportToHost, as an AutomationError
 * and the name of the procedure.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Host/session/ErrorReporter.h"
#include "Host/session/MessageBox.h"
#include "platform/ErrorConvention.h"

namespace morvane::host {
namespace {

// The call supplies six of the nine values; the style of 48 and the two reserved zeros are filled
// in on the way.
TEST(ErrorReporter, KeepsAllNineArgumentsOfEveryReport) {
    ErrorReporter reporter;
    platform::ReportToHost(reporter,
                           platform::AutomationError(91, "Morvane", "Not set", "help.chm", 7),
                           "FindClosestObject");
    // Leaves out the help file and context, and must be added after the first report, not replace
    // it.
    platform::ReportToHost(reporter, platform::AutomationError(13, "Engine", "Mismatch"),
                           "IsGapped");

    ASSERT_EQ(reporter.Reports().size(), 2u);
    const ErrorReport& first = reporter.Reports()[0];
    EXPECT_EQ(first.source, "Morvane");
    EXPECT_EQ(first.description, "Not set");
    EXPECT_EQ(first.helpFile, "help.chm");
    EXPECT_EQ(first.helpContext, 7);
    EXPECT_EQ(first.number, 91);
    EXPECT_EQ(first.procedure, "FindClosestObject");
    EXPECT_EQ(first.style, 48);
    EXPECT_EQ(first.reserved1, 0);
    EXPECT_EQ(first.reserved2, 0);
    EXPECT_EQ(reporter.Reports()[1].procedure, "IsGapped");
}

TEST(ErrorReporter, EchoesOneLinePerReportWithProcedureNumberSourceAndDescription) {
    std::ostringstream echo;
    ErrorReporter reporter(&echo);
    // The line break in the description must come out as a space, or one report would take two
    // lines.
    platform::ReportToHost(reporter, platform::AutomationError(-2147467259, "db", "away\nfor now"),
                           "UpdateObject");

    EXPECT_EQ(echo.str(), "UpdateObject: error -2147467259 (db): away for now\n");
}

TEST(MessageBox, KeepsEachMessageAndAnswersOk) {
    std::ostringstream echo;
    MessageBox box(&echo);
    // The arguments are text, style, title, while the echo puts the title first.
    EXPECT_EQ(box.Show("Nothing found", 48, "Break\\Gapping"), MessageBox::kOk);
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_EQ(box.Shown()[0].title, "Break\\Gapping");
    EXPECT_EQ(box.Shown()[0].text, "Nothing found");
    EXPECT_EQ(box.Shown()[0].style, 48);
    EXPECT_EQ(echo.str(), "Break\\Gapping: Nothing found\n");
}

}  // namespace
}  // namespace morvane::host
