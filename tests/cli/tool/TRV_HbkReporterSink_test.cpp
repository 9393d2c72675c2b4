/*
 * Passes raw reporter messages to PlainText and compares what comes back; the description of error
 * 100113 is asked from the library, so its wording is not fixed here.
 */
#include "tool/TRV_HbkReporterSink.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TRV_Errors.h"

// What a user reads of a reporter message: no class or function names, no
// error numbers; a known error number becomes its description.
TEST(HbkReporterSinkTest, PlainTextDropsCodeNamesAndNumbers)
{
    char notFound[260];
    ASSERT_EQ(TRV_GetErrorDescr(100113, notFound, sizeof(notFound)), 1);
    struct Case {
        const char* Text;
        std::string Plain;
    } cases[] = {
        {"TRV_HbkTool::RegisterCommand: Duplicate command name - x", "Duplicate command name - x"},
        {"TRV_HbkGetReportType: Cannot open (ERR:100113) report file - /r.qrp",
         std::string("Cannot open report file - /r.qrp (") + notFound + ")"},
        {"Cannot load product configuration (ERR:100113)",
         std::string("Cannot load product configuration (") + notFound + ")"},
        {"TRV_A::B::C: (ERR:4294967295) failed", "failed"},
        {"The specified exclude directory (/x) does not exist", "The specified exclude directory (/x) does not exist"},
        {"ModifyFiles: Cannot parse directory - /d", "ModifyFiles: Cannot parse directory - /d"},
        {"Time: 12:00", "Time: 12:00"},
        {"", ""},
    };
    // A prefix is dropped only where it contains "::", so "ModifyFiles:" and "Time:" stay. A
    // description moves to the end in parentheses, while 4294967295 goes without leaving one.
    for (const Case& c : cases)
        EXPECT_EQ(TRV_HbkReporterSink::PlainText(c.Text), c.Plain) << c.Text;
}
