/*
 * Builds a report record from a filled database row buffer and reads every value back through the
 * getters, then assigns the record to a second one and overfills its host name. A second test maps
 * report type numbers to the text shown for them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reportdb/TRV_SqlReportInfo.h"
#include "reports/TRV_ReportKinds.h"

TEST(SqlReportInfo, ARowBufferFillsTheRecordFieldByField)
{
    tagTRV_SQL_REPORT_DATA row{};
    row.id = 12;
    row.type = 202;
    row.status = 1;
    row.files = 34;
    // Larger than 4294967295, so a total cut to 32 bits on the way would show up in the comparison
    // below.
    row.space = 5678901234ull;
    // The last member is a fraction of a second in billionths, while the record keeps
    // milliseconds: 250000000 / 1000000 gives the 250 expected below.
    row.dt = {2024, 3, 5, 6, 7, 8, 250000000};
    strcpy(row.title, "Title");
    strcpy(row.label, "Label");
    strcpy(row.hname, "Host");
    strcpy(row.uname, "User");
    strcpy(row.idescr, "/data");
    strcpy(row.isig, "sig");
    TRV_SqlReportInfo info(row);
    EXPECT_EQ(info.IsObjectValid(), 1u);
    EXPECT_EQ(info.GetReportId(), 12u);
    EXPECT_EQ(info.GetReportType(), 202u);
    EXPECT_EQ(info.GetReportStatus(), 1u);
    EXPECT_EQ(info.GetTotalFiles(), 34u);
    EXPECT_EQ(info.GetTotalSpace(), 5678901234ull);
    EXPECT_EQ(info.GetDate().Year, 2024);
    EXPECT_EQ(info.GetDate().Month, 3);
    EXPECT_EQ(info.GetDate().Day, 5);
    EXPECT_EQ(info.GetTime().Hour, 6);
    EXPECT_EQ(info.GetTime().Minute, 7);
    EXPECT_EQ(info.GetTime().Second, 8);
    EXPECT_EQ(info.GetTime().Milliseconds, 250);
    EXPECT_STREQ(info.GetReportTitle(), "Title");
    EXPECT_STREQ(info.GetLabel(), "Label");
    EXPECT_STREQ(info.GetHostName(), "Host");
    EXPECT_STREQ(info.GetUserName(), "User");
    EXPECT_STREQ(info.GetInputDescription(), "/data");
    EXPECT_STREQ(info.GetInputSignature(), "sig");

    TRV_SqlReportInfo copy;
    copy = info;
    EXPECT_STREQ(copy.GetHostName(), "Host");
    EXPECT_EQ(copy.GetTotalSpace(), 5678901234ull);
    // An overlong name returns 0, yet the record still changes: the first 259 of the 300
    // characters are kept. A caller must not read 0 as "nothing was stored".
    EXPECT_EQ(copy.SetHostName(std::string(300, 'h').c_str()), 0);
    EXPECT_EQ(strlen(copy.GetHostName()), 259u);
}

TEST(SqlReportInfo, TypeDescriptions)
{
    // The integrity type has its own constant but shares the text "Invalid Report Type" with the
    // unknown type 0.
    struct Case {
        uint32_t Type;
        const char* Text;
    } cases[] = {{TRV_REPORT_TYPE_DUPLICATES, "Duplicate Files"},      {TRV_REPORT_TYPE_DISK_SPACE, "Disk Space Analysis"}, {TRV_REPORT_TYPE_CLASSIFICATION, "File Classification"},
                 {TRV_REPORT_TYPE_CHANGE_MONITOR, "Disk Change Monitor"},  {TRV_REPORT_TYPE_SEARCH, "File Search"},         {TRV_REPORT_TYPE_INTEGRITY, "Invalid Report Type"},
                 {0, "Invalid Report Type"}};
    for (const Case& c : cases) {
        TRV_SqlReportInfo info;
        info.SetReportType(c.Type);
        EXPECT_STREQ(info.GetTypeDescription(), c.Text) << c.Type;
    }
}
