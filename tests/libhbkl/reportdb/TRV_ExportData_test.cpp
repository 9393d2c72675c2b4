/*
 * Checks the export table as a whole: adding, finding and sorting rows, writing them as CSV,
 * inserting them into a SQL table, and storing them in a config object. AddRow feeds a report into
 * the data, SetLabels picks the columns through a profile, and SaveAndRead writes the file and
 * parses it back, so most tests compare plain values. The same rows and profile drive both Save
 * and Export; the SQL tests read the resulting table back through ReadTable. The tests depend on
 * row ids being handed out from 0 in the order of the AddRow calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/TRV_ExportProfile.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_ExportData.h"
#include "support/ReportCapture.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

#if defined(HBK_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// 2024-03-05 12:34:56 local time.
uint64_t Noon()
{
    tagTRV_DATE date{2024, 3, 5, 0};
    tagTRV_TIME time{12, 34, 56, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// Row ids in list order, which is how the tests observe sorting, deletion and reading back.
std::vector<uint32_t> RowIds(const TRV_ExportData& data)
{
    std::vector<uint32_t> ids;
    for (const auto* node = data.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Id, node->m_Item->GetRowId());
        ids.push_back(node->m_Id);
    }
    return ids;
}

// The report info is gone when this returns, so whatever a row shows later must have been copied
// by then. The data keeps the row; the returned pointer is for filling in fields.
TRV_ExportDataRow* AddRow(TRV_ExportData* data, uint32_t reportId, const char* host, uint64_t absTime,
                          const char* location = "Root")
{
    TRV_HbkReportInfo info;
    info.SetReportId(reportId);
    info.SetHostName(host);
    info.SetAbsTime(absTime);
    TRV_ExportDataRow* row = nullptr;
    EXPECT_EQ(data->AddRow(&info, location, &row), 1);
    return row;
}

// A profile with the labels in order; a label starting with '-' is not
// selected (the '-' is dropped).
void SetLabels(TRV_ExportProfile* profile, std::initializer_list<const char*> labels)
{
    for (const char* name : labels) {
        TRV_ExportLabel* label = nullptr;
        bool selected = name[0] != '-';
        // ASSERT needs a function returning void, and on failure it leaves only this helper, not
        // the calling test.
        ASSERT_EQ(profile->GetLabels()->AddLabel(selected ? name : name + 1, &label), 1);
        label->SetSelected(selected ? 1 : 0);
    }
}

// Returns the fields with the layout blank removed. Null ids stands for every row.
std::vector<std::vector<std::string>> SaveAndRead(const TRV_ExportData& data, const TRV_ExportProfile& profile,
                                                  const TRV_List<uint32_t>* ids = nullptr)
{
    TempDir dir;
    std::string path = dir / "export.csv";
    EXPECT_EQ(data.Save(path.c_str(), &profile, ids), 1);
    bool ok = false;
    std::string text = ReadWholeFile(path);
    auto rows = ReadCsvStrict(text, &ok);
    EXPECT_TRUE(ok) << text;
    // Every field after the first carries the blank that follows the comma.
    for (auto& row : rows) {
        for (size_t i = 1; i < row.size(); ++i) {
            // Both substr and erase accept an empty field, so a missing blank fails the check
            // instead of throwing.
            EXPECT_EQ(row[i].substr(0, 1), " ") << row[i];
            row[i].erase(0, 1);
        }
    }
    return rows;
}

}  // namespace

TEST(ExportData, RowsCarryTheirReportAndAreFoundByServerReportAndLocation)
{
    TRV_ExportData data;
    std::string longHost(200, 'h');
    TRV_ExportDataRow* a = AddRow(&data, 10, longHost.c_str(), Noon());
    TRV_ExportDataRow* b = AddRow(&data, 11, "beta", Noon(), "/srv/data");
    // Differs from the row before only in the case of one letter of its location, so the location
    // lookup has to be exact.
    TRV_ExportDataRow* c = AddRow(&data, 11, "beta", Noon(), "/srv/Data");
    EXPECT_EQ(RowIds(data), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(data.GetNextRowId(), 3u);
    EXPECT_EQ(a->GetAbsDate(), Noon());
    EXPECT_STREQ(a->GetLocation(), "Root");
    TRV_ExportDataRow* found = nullptr;
    // A long host name is kept whole, so its row is found by it.
    ASSERT_EQ(data.GetRowByServer(longHost.c_str(), &found), 1);
    EXPECT_EQ(found, a);
    // Rows 1 and 2 share server and report id; the first in list order is the one found.
    ASSERT_EQ(data.GetRowByServer("beta", &found), 1);
    EXPECT_EQ(found, b);
    EXPECT_EQ(data.GetRowByServer("Beta", &found), 0);
    ASSERT_EQ(data.GetRowByReportId(11, &found), 1);
    EXPECT_EQ(found, b);
    ASSERT_EQ(data.GetRowByLocation(11, "/srv/Data", &found), 1);
    EXPECT_EQ(found, c);
    // The location exists, but under report 11: both keys must match.
    EXPECT_EQ(data.GetRowByLocation(10, "/srv/Data", &found), 0);
    ASSERT_EQ(data.GetRow(2, &found), 1);
    EXPECT_EQ(found, c);

    EXPECT_EQ(data.GetMaxFieldCount(), 0u);
    b->AddField("x", 1, 1);
    b->AddField("y", 1, 1);
    a->AddField("x", 1, 1);
    // The largest count of one row (2 in b), not the total of 3.
    EXPECT_EQ(data.GetMaxFieldCount(), 2u);

    ReportCapture capture;
    EXPECT_EQ(data.AddRow(nullptr, "Root", &found), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::AddRow"));
    ASSERT_EQ(data.ClearAll(), 1);
    EXPECT_EQ(data.Count(), 0u);
    // Clearing restarts the ids as well, so an id kept from before it may later name another row.
    EXPECT_EQ(data.GetNextRowId(), 0u);
}

TEST(ExportData, SortingByEachColumn)
{
    // Rows get ids 0 to 3 in call order. Text is compared by character code, so "B" comes before
    // "a" and "/10" before "/2".
    auto fill = [](TRV_ExportData* data) {
        AddRow(data, 1, "b", Noon() + 5000000, "/2")->AddField("gold", 5, 50);  // same second as row 1
        AddRow(data, 2, "a", Noon(), "/10")->AddField("gold", 9, 10);
        AddRow(data, 3, "c", Noon() + 30000000, "/1");  // no "gold" field
        AddRow(data, 4, "B", Noon() - 10000000, "/3")->AddField("gold", 1, 100);
    };
    // Column 0 sorts by date, 1 by server, 2 by location, 3 by the label's file count and 4 by its
    // disk space. Order 1 is ascending, 0 descending.
    struct Case {
        uint32_t Column;
        uint32_t Order;
        const char* Label;
        std::vector<uint32_t> Expected;
    } cases[] = {
        // Rows 0 and 1 fall in one second: equal, they keep their order.
        {0, 1, "", {3, 0, 1, 2}},
        {0, 0, "", {2, 0, 1, 3}},
        {1, 1, "", {3, 1, 0, 2}},
        {2, 1, "", {2, 1, 0, 3}},
        // A row without the label's field counts 0: last when descending.
        {3, 0, "gold", {1, 0, 3, 2}},
        {4, 1, "gold", {2, 1, 0, 3}},
        {4, 0, "gold", {3, 0, 1, 2}},
        {3, 0, "", {0, 1, 2, 3}},
        {1, 7, "", {0, 1, 2, 3}},
        {5, 1, "", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh data, because rows that compare equal keep the order they
        // had, and an earlier sort would change it.
        TRV_ExportData data;
        fill(&data);
        // An empty label for column 3, the order 7 and the column 5 also return 1 and are stored
        // as given; they just leave the rows where they are.
        ASSERT_EQ(data.SortRows(c.Column, c.Order, c.Label), 1);
        EXPECT_EQ(data.GetSortColumn(), c.Column);
        EXPECT_EQ(data.GetSortOrder(), c.Order);
        EXPECT_STREQ(data.GetSortLabel(), c.Label);
        EXPECT_EQ(RowIds(data), c.Expected) << c.Column << "/" << c.Order;
        // List walks stop at a null link, so both ends must be closed again after the rows have
        // moved.
        EXPECT_EQ(data.GetHead()->m_Prev, nullptr);
        EXPECT_EQ(data.GetTail()->m_Next, nullptr);
        EXPECT_EQ(data.Count(), 4u);
    }
    TRV_ExportData data;
    fill(&data);
    TRV_ExportDataRow* r0 = nullptr;
    TRV_ExportDataRow* r1 = nullptr;
    data.GetRow(0, &r0);
    data.GetRow(1, &r1);
    // SortCallback judges by the settings last given to SortRows, so each check needs its own call
    // first. The row pointers stay usable, as sorting moves rows without replacing them.
    data.SortRows(0, 1, nullptr);
    EXPECT_EQ(data.SortCallback(r0, r1), 0);
    data.SortRows(1, 1, "");
    // Server "b" against "a": r0 goes after r1 when ascending, and the sign turns round when
    // descending.
    EXPECT_EQ(data.SortCallback(r0, r1), 1);
    data.SortRows(1, 0, "");
    EXPECT_EQ(data.SortCallback(r0, r1), -1);
}

TEST(ExportData, TheTextFileHoldsOneQuotedLinePerRow)
{
    TRV_ExportData data;
    // Commas, quotes and a line break inside the values would split the line if they were not
    // quoted.
    TRV_ExportDataRow* a = AddRow(&data, 1, "srv, \"one\"", Noon(), "/data/a,b\nc");
    a->AddField("gold", 3, 1572864);
    a->AddField("silver", 1, 1);
    TRV_ExportDataRow* b = AddRow(&data, 2, "=cmd|' /C calc'!A0", Noon(), "Root");
    b->AddField("silver", 2, 2048);

    TRV_ExportProfile profile;
    SetLabels(&profile, {"gold", "-copper", "silver", "bronze"});
    // Units 3 is megabytes: 1572864 / 1048576 gives "1.50 MB". One byte rounds to "0.00 MB" and
    // keeps its unit, while a label for which the row has no field gives a bare "0".
    profile.SetUnits(3);
    profile.SetPrecision(2);
    profile.SetShowUnits(1);
    auto rows = SaveAndRead(data, profile);
    char date[64];
    ASSERT_EQ(TRV_FormatDateTimeString(Noon(), 1027, date, sizeof(date)), 1);
    EXPECT_STREQ(date, "2024/03/05 12:34:56");
    using Row = std::vector<std::string>;
    ASSERT_EQ(rows.size(), 2u);
    // Unselected labels make no column; a label without a field gives 0 and 0.
    EXPECT_EQ(rows[0], (Row{date, "srv, \"one\"", "/data/a,b\nc", "3", "1.50 MB", "1", "0.00 MB", "0", "0"}));
    EXPECT_EQ(rows[1], (Row{date, "=cmd|' /C calc'!A0", "Root", "0", "0", "2", "0.00 MB", "0", "0"}));
}

TEST(ExportData, PlainLinesKeepTheCommaBlankLayout)
{
    TRV_ExportData data;
    AddRow(&data, 1, "alpha", Noon())->AddField("gold", 3, 1572864);
    TRV_ExportProfile profile;
    SetLabels(&profile, {"gold"});
    profile.SetUnits(1);
    TempDir dir;
    std::string path = dir / "plain.csv";
    ASSERT_EQ(data.Save(path.c_str(), &profile, nullptr), 1);
    // Values without special characters are written without quotes, and units 1 gives the bare
    // byte count.
    EXPECT_EQ(ReadWholeFile(path), "2024/03/05 12:34:56, alpha, Root, 3, 1572864\n");
}

TEST(ExportData, SpaceIsWrittenInTheProfilesUnits)
{
    // Units 1 writes bytes with no unit name even when ShowUnits is 1; 2, 3 and 4 divide by 1024
    // once, twice and three times, so 1536 in KB is 1.5, which precision 0 rounds to 2. With 0 and
    // 7 the size picks the unit, and the last case names it although ShowUnits is 0.
    struct Case {
        uint32_t Units;
        uint32_t Precision;
        int32_t ShowUnits;
        uint64_t Bytes;
        const char* Expected;
    } cases[] = {
        {1, 2, 1, 1572864, "1572864"},  {2, 0, 1, 1536, "2 KB"},         {3, 2, 1, 1572864, "1.50 MB"},
        {3, 2, 0, 1572864, "1.50"},     {4, 3, 1, 1610612736, "1.500 GB"}, {0, 2, 1, 1572864, "1.50 MB"},
        {7, 2, 0, 1023, "1023 Bytes"},
    };
    for (const Case& c : cases) {
        TRV_ExportData data;
        AddRow(&data, 1, "h", Noon())->AddField("gold", 1, c.Bytes);
        TRV_ExportProfile profile;
        SetLabels(&profile, {"gold"});
        profile.SetUnits(c.Units);
        profile.SetPrecision(c.Precision);
        profile.SetShowUnits(c.ShowUnits);
        auto rows = SaveAndRead(data, profile);
        ASSERT_EQ(rows.size(), 1u);
        // Date, server, location, then files and space of the one label; checked before index 4 is
        // read.
        ASSERT_EQ(rows[0].size(), 5u);
        EXPECT_EQ(rows[0][4], c.Expected) << c.Units << " " << c.Precision;
    }
}

TEST(ExportData, SaveWritesTheListedRowsInListOrder)
{
    TRV_ExportData data;
    AddRow(&data, 1, "zero", Noon());
    AddRow(&data, 2, "one", Noon());
    AddRow(&data, 3, "two", Noon());
    TRV_ExportProfile profile;
    TRV_List<uint32_t> ids;
    // No row has id 7, so it is passed over without an error; 2 is listed twice and is written
    // twice.
    for (uint32_t id : {2u, 0u, 7u, 2u})
        ids.AddItemToTail(id);
    auto rows = SaveAndRead(data, profile, &ids);
    std::vector<std::string> servers;
    for (const auto& row : rows)
        servers.push_back(row[1]);
    EXPECT_EQ(servers, (std::vector<std::string>{"two", "zero", "two"}));
    // An empty id list means the same as none: all three rows are written.
    TRV_List<uint32_t> empty;
    EXPECT_EQ(SaveAndRead(data, profile, &empty).size(), 3u);
}

TEST(ExportData, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    TRV_ExportData data;
    AddRow(&data, 1, "h", Noon());
    TRV_ExportProfile profile;
    TempDir dir;
    ReportCapture capture;
    std::string missing = dir / "no/such/dir/export.csv";
    EXPECT_EQ(data.Save(missing.c_str(), &profile, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::Save: cannot create report file - " + missing));

    std::string path = dir.WriteFile("export.csv", "old content\n");
    ASSERT_EQ(data.Save(path.c_str(), &profile, nullptr), 1);
    EXPECT_NE(ReadWholeFile(path), "old content\n");
    // Only the final name may remain; a working file left behind in the directory would show up
    // here.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"export.csv"});
}

TEST(ExportData, StoredFormRoundTripsRowsAndValues)
{
    TRV_ExportData data;
    data.SetAbsDate(Noon());
    data.SetReportCount(3);
    AddRow(&data, 1, "alpha", Noon(), "/srv/a")->AddField("gold", 2, 2000);
    AddRow(&data, 2, "beta", Noon() + 1, "Root");
    TRV_ExportDataRow* dropped = nullptr;
    AddRow(&data, 3, "gamma", Noon(), "Root");
    // The pointer is fetched while the row is still listed. DeleteItem takes the row out of the
    // list without freeing it, so it is deleted by hand.
    data.GetRow(2, &dropped);
    data.DeleteItem(2u);
    delete dropped;
    AddRow(&data, 4, "delta", Noon(), "Root");  // row id 3
    TRV_ConfigObj object("ExportData", nullptr);
    ASSERT_EQ(data.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("ReportCount"), "3");
    ASSERT_TRUE(object.GetConfigObj("Rows"));
    // Rows are stored under their ids, so the gap left by row 2 is kept.
    EXPECT_TRUE(object.GetConfigObj("Rows")->GetConfigObj("3"));

    TRV_ExportData back;
    // This row must be gone after reading, which replaces the content.
    AddRow(&back, 9, "stale", Noon());
    ASSERT_EQ(back.Deserialize(&object), 1);
    EXPECT_EQ(RowIds(back), (std::vector<uint32_t>{0, 1, 3}));
    // One past the highest id, 3 + 1, and not the row count of 3; counting rows would hand out id
    // 3 a second time.
    EXPECT_EQ(back.GetNextRowId(), 4u);
    EXPECT_EQ(back.GetAbsDate(), Noon());
    EXPECT_EQ(back.GetReportCount(), 3u);
    TRV_ExportDataRow* row = nullptr;
    ASSERT_EQ(back.GetRow(0, &row), 1);
    EXPECT_STREQ(row->GetLocation(), "/srv/a");
    ASSERT_EQ(row->Count(), 1u);
    EXPECT_EQ(row->GetHead()->m_Item->GetDiskSpace(), 2000u);
    // The reports behind a row are not stored, only its values.
    EXPECT_EQ(row->GetReports()->Count(), 0u);

    TRV_ConfigObj noRows("ExportData", nullptr);
    ASSERT_EQ(back.Deserialize(&noRows), 1);
    EXPECT_EQ(back.Count(), 0u);

    TRV_ConfigObj bad("ExportData", nullptr);
    // A plain field where a row object belongs fails the whole read.
    bad.AddConfigObj("Rows")->AddField("0", "not a row", 0);
    ReportCapture capture;
    EXPECT_EQ(back.Deserialize(&bad), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::DeserializeRowList: invalid config object"));
    TRV_ConfigObj damaged("ExportData", nullptr);
    TRV_ConfigObj* stored = damaged.AddConfigObj("Rows")->AddConfigObj("0");
    stored->AddField("RowId", 0u, 0);
    // A file count without a disk space: the row's own read fails, and that failure is passed up.
    stored->AddConfigObj("Fields")->AddField("0", "12", 0);
    EXPECT_EQ(back.Deserialize(&damaged), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::DeserializeRowList: cannot create row object"));
    EXPECT_EQ(back.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::SerializeRowList: invalid config object"));
}

// Runs against each server of the suite, on the connection the base class provides as m_Sql.
class ExportDataSqlTest : public SqlReportTest {
protected:
    struct DbRow {
        std::string Server;
        std::string Location;
        tagTRV_SQL_TIMESTAMP Date;
        std::vector<std::string> Values;
    };

    // Reads a table back in insertion order. Column names go into the SQL text as given, so a name
    // that needs quotes must come with them. Label values are fetched as text, which suits integer
    // and decimal columns alike.
    std::vector<DbRow> ReadTable(const std::string& table, const std::vector<std::string>& columns)
    {
        std::string sql = "SELECT server, location, rdate";
        for (const std::string& column : columns)
            sql += ", " + column;
        sql += " FROM " + table + " ORDER BY id";
        uint32_t id = 0;
        EXPECT_EQ(m_Sql->CreateSqlStatement(&id), 1);
        EXPECT_EQ(m_Sql->ExecuteSqlStatement(id, sql.c_str()), 1) << sql;
        char server[300] = {};
        char location[1100] = {};
        tagTRV_SQL_TIMESTAMP date{};
        // Sized in full before binding: each fetch writes into these buffers, so they must not
        // move while the statement exists.
        std::vector<std::vector<char>> values(columns.size(), std::vector<char>(64));
        m_Sql->BindResultColumn(id, 1, server, sizeof(server));
        m_Sql->BindResultColumn(id, 2, location, sizeof(location));
        m_Sql->BindResultColumn(id, 3, &date);
        // Columns count from 1, and the first three are the fixed ones, so the label columns start
        // at 4.
        for (size_t i = 0; i < columns.size(); ++i)
            m_Sql->BindResultColumn(id, static_cast<uint16_t>(4 + i), values[i].data(), 64);
        std::vector<DbRow> rows;
        while (m_Sql->GetNextRowData(id)) {
            // Copied out for each row, since the next fetch overwrites the buffers.
            DbRow row{server, location, date, {}};
            for (const auto& value : values)
                row.Values.emplace_back(value.data());
            rows.push_back(row);
        }
        m_Sql->DeleteSqlStatement(id);
        return rows;
    }
};

TEST_P(ExportDataSqlTest, RowsGoIntoATableWithLabelColumns)
{
    TRV_ExportData data;
    // Both kinds of quote in the host must arrive in the column as plain text.
    TRV_ExportDataRow* a = AddRow(&data, 1, "O'Brien\"; DROP TABLE reports; --", Noon(), "/data/x,y");
    a->AddField("Gold Run", 3, 1572864);
    // "Gold Run" and "gold-run" both turn into gold_run, so the second label's columns get a _2 to
    // stay distinct.
    a->AddField("gold-run", 4, 3145728);
    a->AddField("order", 5, 1024);
    AddRow(&data, 2, "beta", Noon(), "Root");
    TRV_ExportProfile profile;
    SetLabels(&profile, {"Gold Run", "-skipped", "gold-run", "order"});
    profile.SetUnits(3);
    profile.SetPrecision(2);

    // The title becomes a table name in lower case, with each run of other characters turned into
    // one underscore: "Usage; DROP" gives usage_drop.
    ASSERT_EQ(data.Export(m_Sql.get(), "Disk Usage; DROP TABLE reports", &profile, nullptr), 1);
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 1);
    ASSERT_EQ(m_Sql->IsTableExists("disk_usage_drop_table_reports"), 1);
    auto rows = ReadTable("disk_usage_drop_table_reports",
                          {"gold_run_files", "gold_run_space", "gold_run_2_files", "gold_run_2_space",
                           "\"order_files\"", "\"order_space\""});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Server, "O'Brien\"; DROP TABLE reports; --");
    EXPECT_EQ(rows[0].Location, "/data/x,y");
    EXPECT_EQ(rows[0].Date.Year, 2024);
    EXPECT_EQ(rows[0].Date.Month, 3);
    EXPECT_EQ(rows[0].Date.Day, 5);
    EXPECT_EQ(rows[0].Date.Hour, 12);
    EXPECT_EQ(rows[0].Date.Minute, 34);
    EXPECT_EQ(rows[0].Date.Second, 56);
    ASSERT_EQ(rows[0].Values.size(), 6u);
    EXPECT_EQ(rows[0].Values[0], "3");
    // Compared as a number, because servers may write the same decimal as 1.5 or 1.50.
    EXPECT_DOUBLE_EQ(std::stod(rows[0].Values[1]), 1.5);
    EXPECT_EQ(rows[0].Values[2], "4");
    EXPECT_DOUBLE_EQ(std::stod(rows[0].Values[3]), 3.0);
    EXPECT_EQ(rows[0].Values[4], "5");
    EXPECT_DOUBLE_EQ(std::stod(rows[0].Values[5]), 0.0);  // 1024 bytes in MB, two digits
    // A row without a label's field gets 0 and 0.
    EXPECT_EQ(rows[1].Server, "beta");
    EXPECT_EQ(rows[1].Values[0], "0");
    EXPECT_DOUBLE_EQ(std::stod(rows[1].Values[1]), 0.0);

    // An existing table is used as it is: another export adds rows.
    TRV_List<uint32_t> ids;
    // Id 1 is the beta row alone, so the two rows already there become three.
    ids.AddItemToTail(1u);
    ASSERT_EQ(data.Export(m_Sql.get(), "disk_usage_drop_table_reports", &profile, &ids), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM disk_usage_drop_table_reports"), 3);
}

TEST_P(ExportDataSqlTest, BytesGoIntoBigIntColumns)
{
    TRV_ExportData data;
    // Beyond 32 bits, so a narrower column would not return the value whole.
    AddRow(&data, 1, "alpha", Noon())->AddField("gold", 3, 6000000000ull);
    TRV_ExportProfile profile;
    SetLabels(&profile, {"gold"});
    profile.SetUnits(1);
    ASSERT_EQ(data.Export(m_Sql.get(), "bytes", &profile, nullptr), 1);
    auto rows = ReadTable("bytes", {"gold_files", "gold_space"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Values, (std::vector<std::string>{"3", "6000000000"}));
}

TEST_P(ExportDataSqlTest, BadLabelsTablesAndInsertsAreReported)
{
    TRV_ExportData data;
    AddRow(&data, 1, "alpha", Noon())->AddField("gold", 3, 1);
    TRV_ExportProfile profile;
    SetLabels(&profile, {"gold"});
    TRV_ExportLabel* empty = nullptr;
    // Added second, and the message calls it label 1: labels count from 0 there.
    ASSERT_EQ(profile.GetLabels()->AddLabel("", &empty), 1);
    empty->SetSelected(1);
    ReportCapture capture;
    EXPECT_EQ(data.Export(m_Sql.get(), "t", &profile, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::Export: Label 1 is empty"));
    // Labels are checked before anything is created, so a refused export leaves no table behind.
    EXPECT_EQ(m_Sql->IsTableExists("t"), 0);

    TRV_ExportProfile good;
    SetLabels(&good, {"gold"});
    EXPECT_EQ(data.Export(m_Sql.get(), "", &good, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportData::Export: Invalid table name - "));

    // An existing table without the label's columns refuses the rows and
    // keeps none of them.
    ASSERT_EQ(m_Sql->TRV_SqlInterface::CreateTable("other", "id INT, rdate VARCHAR(40)"), 1);
    // The PostgreSQL driver leaks a small block when a statement that failed
    // on an unknown column is freed; that is not ours to find.
#if defined(HBK_ADDRESS_SANITIZER)
    __lsan_disable();
#endif
    // EXPECT and not ASSERT: leaving the test here would keep leak checking switched off for the
    // tests that follow.
    EXPECT_EQ(data.Export(m_Sql.get(), "other", &good, nullptr), 0);
#if defined(HBK_ADDRESS_SANITIZER)
    __lsan_enable();
#endif
    EXPECT_TRUE(capture.Contains("Cannot execute SQL statement: INSERT INTO"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM other"), 0);
}

// ParamName makes the server part of each test's name.
INSTANTIATE_TEST_SUITE_P(Servers, ExportDataSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
