#include "dup/export/TRV_DupReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "libhbk/DupExportTestSupport.h"
#include "support/ReportCapture.h"

namespace {

// Runs an export into the list to its end: the final status.
uint32_t RunIntoList(DupExportSetup* setup, uint32_t format, uint32_t mode, TRV_StringList* list)
{
    if (!setup->Reporter.StartExport(&setup->Report, format, mode, list))
        return 0xFFFF;
    while (setup->Reporter.GetProcessStatus() == TRV_DUP_REPORTER_RUNNING)
        setup->Reporter.Wait(100);
    setup->Reporter.StopAll();
    return setup->Reporter.GetProcessStatus();
}

}  // namespace

// The e-mail body: HTML, text and CSV in every mode, and the summary in XML
// too, go into a string list; the file-only formats are refused.
TEST(DupReporterListTest, StringListTakesTheLineFormats)
{
    DupExportSetup setup;
    struct Case {
        uint32_t Format;
        uint32_t Mode;
        const char* First;  // the first line, or null when refused
    };
    const Case cases[] = {
        {0, 5, "<!DOCTYPE html>"},
        {1, 1, "GENERATOR: Harbrook v16.8.24 - "},
        {2, 5, "GENERATOR: Harbrook v16.8.24 - "},
        {5, 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {0, 0, "<!DOCTYPE html>"},
        {5, 5, nullptr},
        {6, 1, nullptr},
        {16, 5, nullptr},
        {3, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Format) + "/" + std::to_string(c.Mode));
        TRV_StringList list;
        list.AddString("old");
        ReportCapture capture;
        const uint32_t status = RunIntoList(&setup, c.Format, c.Mode, &list);
        const std::vector<std::string> lines = ListLines(&list);
        if (!c.First) {
            EXPECT_EQ(status, TRV_DUP_REPORTER_FAILED);
            EXPECT_TRUE(capture.Contains("no writer for report format") || capture.Contains("invalid report format"));
            continue;
        }
        EXPECT_EQ(status, TRV_DUP_REPORTER_DONE);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind(c.First, 0), 0u) << lines[0];
        EXPECT_EQ(setup.Reporter.GetProgress(), 100u);
    }
    // A file export afterwards writes its file again.
    const std::string path = setup.Path("after.csv");
    EXPECT_EQ(setup.Run(2, 1, path), TRV_DUP_REPORTER_DONE);
    EXPECT_FALSE(ReadWholeFile(path).empty());
}
