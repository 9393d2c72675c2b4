/*
 * Checks one export row: how it sums its fields by label, keeps its own report copies, and goes to
 * and from a config object. The Values helper flattens the row's linked field list, so a test can
 * state the expected list, order included, in one assertion. ReportCapture gathers reported
 * messages, so failure tests match the text as well as the return value 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "reportdb/TRV_ExportDataRow.h"
#include "support/ReportCapture.h"

namespace {

struct Value {
    uint32_t Id;
    std::string Label;
    uint32_t Files;
    uint64_t Space;
    bool operator==(const Value&) const = default;
};

std::vector<Value> Values(const TRV_ExportDataRow& row)
{
    std::vector<Value> values;
    for (const auto* node = row.GetHead(); node; node = node->m_Next) {
        // The id is held twice, in the node and in the field, and the two must agree.
        EXPECT_EQ(node->m_Id, node->m_Item->GetFieldId());
        values.push_back({node->m_Id, node->m_Name ? node->m_Name : "", node->m_Item->GetFileCount(),
                          node->m_Item->GetDiskSpace()});
    }
    return values;
}

}  // namespace

TEST(ExportDataRow, FieldsAddUpPerLabel)
{
    TRV_ExportDataRow row;
    ASSERT_EQ(row.AddField("gold", 1, 100), 1);
    ASSERT_EQ(row.AddField("Gold", 2, 200), 1);
    // Same spelling as the first call, so it adds to field 0: 1 + 3 files and 100 + 300 bytes.
    // "Gold" differs in case and got id 1.
    ASSERT_EQ(row.AddField("gold", 3, 300), 1);
    EXPECT_EQ(Values(row), (std::vector<Value>{{0, "gold", 4, 400}, {1, "Gold", 2, 200}}));
    EXPECT_EQ(row.GetNextFieldId(), 2u);
    TRV_ExportDataField* field = nullptr;
    EXPECT_EQ(row.GetField("Gold", &field), 1);
    EXPECT_EQ(field->GetFileCount(), 2u);
    EXPECT_EQ(row.GetField("GOLD", &field), 0);
}

TEST(ExportDataRow, ReportCopiesAreOwnedByTheRow)
{
    TRV_ExportDataRow row;
    TRV_HbkReportInfo info;
    info.SetReportId(42);
    info.SetLabel("gold");
    ASSERT_EQ(row.AddReport(&info), 1);
    info.SetLabel("changed");
    EXPECT_EQ(row.HasReport(42), 1);
    EXPECT_EQ(row.HasReport(43), 0);
    EXPECT_STREQ(row.GetReports()->GetHead()->m_Item->GetLabel(), "gold");
    ReportCapture capture;
    EXPECT_EQ(row.AddReport(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportDataRow::AddReport: cannot copy report data"));
    ASSERT_EQ(row.ClearAll(), 1);
    EXPECT_EQ(row.HasReport(42), 0);
}

TEST(ExportDataRow, StoredFormKeepsValuesAndFullLocations)
{
    TRV_ExportDataRow row;
    row.SetRowId(7);
    row.SetAbsDate(133500000000000000ull);
    // Long values on purpose: a cut on the way out or back would show in the comparisons below.
    std::string host(200, 'h');
    std::string location = "/" + std::string(3000, 'd');
    row.SetServerName(host.c_str());
    row.SetLocation(location.c_str());
    row.AddField("gold", 3, 5000000000ull);
    row.AddField("silver", 1, 1);
    TRV_ConfigObj object("7", nullptr);
    ASSERT_EQ(row.Serialize(&object), 1);
    TRV_ConfigObj* fields = object.GetConfigObj("Fields");
    ASSERT_TRUE(fields);
    // A field is stored under its id, as file count, blank and byte count; 5000000000 does not fit
    // in 32 bits.
    EXPECT_STREQ(fields->GetField("0"), "3 5000000000");
    EXPECT_STREQ(fields->GetField("1"), "1 1");

    TRV_ExportDataRow back;
    // Three stale fields against two stored ones: if reading merged instead of replacing, the
    // third would survive.
    back.AddField("stale", 1, 1);
    back.AddField("stale2", 1, 1);
    back.AddField("stale3", 1, 1);
    ASSERT_EQ(back.Deserialize(&object), 1);
    EXPECT_EQ(back.GetRowId(), 7u);
    EXPECT_EQ(back.GetAbsDate(), 133500000000000000ull);
    EXPECT_EQ(std::string(back.GetServerName()), host);
    EXPECT_EQ(std::string(back.GetLocation()), location);
    // Labels are not stored.
    EXPECT_EQ(Values(back), (std::vector<Value>{{0, "", 3, 5000000000ull}, {1, "", 1, 1}}));
    EXPECT_EQ(back.GetNextFieldId(), 2u);

    // An object without "Fields" is valid and empties the row.
    TRV_ConfigObj bare("8", nullptr);
    bare.AddField("RowId", 8u, 0);
    ASSERT_EQ(back.Deserialize(&bare), 1);
    EXPECT_EQ(back.Count(), 0u);
}

TEST(ExportDataRow, DamagedFieldValuesAreReported)
{
    // The message names the part that failed: "3" has a good count but no space, and 1.5 is no
    // whole number of bytes. "3 4" is well formed, so there the name is at fault.
    struct Case {
        const char* Name;
        const char* Value;
        const char* Message;
    } cases[] = {
        {"4", "", "TRV_ExportDataRow::DeserializeFieldList: cannot access file count for field - 4"},
        {"4", "x 10", "TRV_ExportDataRow::DeserializeFieldList: cannot access file count for field - 4"},
        {"5", "3", "TRV_ExportDataRow::DeserializeFieldList: cannot access disk space for field - 5"},
        {"5", "3 1.5", "TRV_ExportDataRow::DeserializeFieldList: cannot access disk space for field - 5"},
        {"gold", "3 4", "TRV_ExportDataRow::DeserializeFieldList: invalid field id - gold"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("R", nullptr);
        object.AddConfigObj("Fields")->AddField(c.Name, c.Value, 0);
        TRV_ExportDataRow row;
        ReportCapture capture;
        EXPECT_EQ(row.Deserialize(&object), 0) << c.Value;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Value;
    }
}
