/*
 * Checks the report header record: its defaults, the keys it stores and their order, its ways of
 * being copied, and the texts and ids derived from its fields. Most tests start from
 * FillReportInfo, whose values appear as text in kStoredKeys, and add SetUnstoredFields to see
 * which operations carry the remaining fields. Serialize, Deserialize, Clone and SetContent work
 * on the stored keys, while the copy constructor and assignment take the whole object. Whoever
 * adds a stored field has to extend kStoredKeys at the matching place, since names, values and
 * order are compared exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_Users.h"
#include "libhbkl/ReportTestSupport.h"
#include "reports/TRV_HbkReportInfo.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_Time.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// Every stored key with the value the filled header holds.
const std::vector<std::pair<std::string, std::string>> kStoredKeys = {
    {"ReportType", "202"},
    {"ReportId", "7"},
    {"ParentReportId", "3"},
    {"GlobalId", "0123456789abcdef0123456789abcdef01234567"},
    {"CommandId", "11"},
    {"ReportStatus", "1"},
    {"AbsTime", "133500000000000001"},
    {"Date", "2024/03/05"},
    {"Time", "12:34:56"},
    {"ErrorCount", "4"},
    {"ProcessStatus", "22"},
    {"StatusString", "Completed"},
    {"TotalDirs", "12"},
    {"TotalFiles", "345"},
    {"TotalSpace", "6789012345"},
    {"ProcessedFiles", "340"},
    {"ProcessedSpace", "6789000000"},
    {"ResultFiles", "300"},
    {"ResultSpace", "600000"},
    {"ExcludedDirs", "2"},
    {"ExcludedFiles", "5"},
    {"ExcludedSpace", "12345"},
    {"DataString", ""},
    {"ReportTitle", "Disk Space Analysis Report"},
    {"CommandName", "Nightly 'scan'"},
    {"Label", "Weekly, \"gold\""},
    {"HostName", "Server-One"},
    {"UserName", "alice"},
    {"StartTime", "133500000000000000"},
    {"StopTime", "133500000100000000"},
    {"ProcessTime", "10000"},
    {"FilesPerSec", "34.5"},
    {"MBPerSec", "0.125"},
    {"ShowUsers", "1"},
    {"InputSignature", "5f1e8a"},
    {"InputDescription", "/Data, /data"},
    {"ResultsSignature", "r-sig"},
};

// Flattens an object's fields in list order, so comparing two results also compares the order of
// the keys. A null value becomes an empty text, because a std::string cannot be built from a null
// pointer.
std::vector<std::pair<std::string, std::string>> Fields(const TRV_ConfigObj& object)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (const TRV_Field* f = object.GetFieldList()->GetHead(); f; f = f->GetNext())
        fields.emplace_back(f->GetName(), f->GetValue() ? f->GetValue() : "");
    return fields;
}

// The fields that only the copy constructor and operator= carry over.
void SetUnstoredFields(TRV_HbkReportInfo* info)
{
    // Each value differs from what a new record holds, so a test can tell a copied field from one
    // left at its default.
    info->SetVersion("3.0");
    info->SetFilterFiles(9);
    info->SetFilterSpace(99);
    info->SetSaved(1);
    info->SetLoaded(1);
    info->SetChanged(1);
    info->GetResults()->AddField("Total Files", "345", 0);
}

// Compares two headers through their serialized form. Differences in Version, the filter totals,
// the flags or Results do not show up here, so the callers check those separately.
void ExpectStoredFieldsEqual(const TRV_HbkReportInfo& a, const TRV_HbkReportInfo& b)
{
    TRV_ConfigObj first("A", nullptr);
    TRV_ConfigObj second("B", nullptr);
    // A failure here returns from this helper alone; the test that called it goes on.
    ASSERT_EQ(a.Serialize(&first), 1);
    ASSERT_EQ(b.Serialize(&second), 1);
    EXPECT_EQ(Fields(first), Fields(second));
}

}  // namespace

TEST(HbkReportInfo, DefaultsAreThoseOfANewRecord)
{
    TRV_HbkReportInfo info;
    EXPECT_EQ(info.IsObjectValid(), 1u);
    // Type and parent id default to all bits set, meaning none, while the report id defaults to 0,
    // which is also the first id an index hands out. An id of 0 therefore does not mark a record
    // as unsaved.
    EXPECT_EQ(info.GetReportType(), 0xFFFFFFFFu);
    EXPECT_EQ(info.GetParentReportId(), 0xFFFFFFFFu);
    EXPECT_EQ(info.GetReportId(), 0u);
    EXPECT_EQ(info.GetProcessStatus(), 10u);
    EXPECT_STREQ(info.GetHostName(), "");
    EXPECT_STREQ(info.GetResults()->GetName(), "Results");
    EXPECT_EQ(info.GetResults()->GetFieldCount(), 0u);
    EXPECT_EQ(info.IsPersistent(), 0);
    EXPECT_EQ(info.IsGlobalIdSet(), 0);
}

TEST(HbkReportInfo, SerializeWritesEveryStoredKeyInOrderAndReadsItBack)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    // Set before serializing, so the exact comparison with kStoredKeys also proves that none of
    // these fields is written.
    SetUnstoredFields(&info);
    TRV_ConfigObj object("ReportInfo", nullptr);
    ASSERT_EQ(info.Serialize(&object), 1);
    EXPECT_EQ(Fields(object), kStoredKeys);

    TRV_HbkReportInfo back;
    ASSERT_EQ(back.Deserialize(&object), 1);
    ExpectStoredFieldsEqual(info, back);
    EXPECT_STREQ(back.GetVersion(), "");
    EXPECT_EQ(back.GetFilterFiles(), 0u);
    EXPECT_EQ(back.IsSaved(), 0);
    EXPECT_EQ(back.GetResults()->GetFieldCount(), 0u);

    // A missing key leaves its field; "Version" is read when present; texts
    // are cut to their field.
    TRV_ConfigObj partial("P", nullptr);
    // Deserialized over the header that was filled above, so that fields without a key here can be
    // seen to keep their values.
    partial.AddField("Version", "2.5", 0);
    partial.AddField("Date", std::string(100, 'd').c_str(), 0);
    partial.AddField("HostName", std::string(300, 'h').c_str(), 0);
    ASSERT_EQ(back.Deserialize(&partial), 1);
    EXPECT_STREQ(back.GetVersion(), "2.5");
    // 100 characters are cut to 63, and the 300 of the host name to 259, which leaves room for the
    // terminating zero in fields of 64 and 260.
    EXPECT_EQ(std::string(back.GetDate()), std::string(63, 'd'));
    EXPECT_EQ(std::string(back.GetHostName()), std::string(259, 'h'));
    EXPECT_STREQ(back.GetLabel(), "Weekly, \"gold\"");
}

TEST(HbkReportInfo, CloneAndSetContentCopyTheStoredKeysOnly)
{
    TRV_HbkReportInfo source;
    FillReportInfo(&source);
    SetUnstoredFields(&source);

    // Clone returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<TRV_HbkReportInfo> clone(source.Clone());
    ASSERT_TRUE(clone);
    ExpectStoredFieldsEqual(source, *clone);
    EXPECT_STREQ(clone->GetVersion(), "");
    EXPECT_EQ(clone->GetFilterFiles(), 0u);
    EXPECT_EQ(clone->GetFilterSpace(), 0u);
    EXPECT_EQ(clone->IsSaved(), 0);
    EXPECT_EQ(clone->IsLoaded(), 0);
    EXPECT_EQ(clone->IsChanged(), 0);
    EXPECT_EQ(clone->GetResults()->GetFieldCount(), 0u);

    TRV_HbkReportInfo target;
    // The target gets its own values for fields that are not stored. SetContent must neither
    // overwrite them with the source's nor reset them: "9.9" stays although the source has "3.0".
    target.SetVersion("9.9");
    target.SetFilterFiles(1);
    target.SetChanged(1);
    target.GetResults()->AddField("Kept", "yes", 0);
    ASSERT_EQ(target.SetContent(&source), 1);
    ExpectStoredFieldsEqual(source, target);
    EXPECT_STREQ(target.GetVersion(), "9.9");
    EXPECT_EQ(target.GetFilterFiles(), 1u);
    EXPECT_EQ(target.IsChanged(), 1);
    EXPECT_STREQ(target.GetResults()->GetField("Kept"), "yes");
}

TEST(HbkReportInfo, CopyConstructorAndAssignmentCopyEverything)
{
    TRV_HbkReportInfo source;
    FillReportInfo(&source);
    SetUnstoredFields(&source);
    // Shared by both ways of copying, so the constructor and operator= are held to the same
    // result.
    auto expectAll = [&](const TRV_HbkReportInfo& copy) {
        ExpectStoredFieldsEqual(source, copy);
        EXPECT_STREQ(copy.GetVersion(), "3.0");
        EXPECT_EQ(copy.GetFilterFiles(), 9u);
        EXPECT_EQ(copy.GetFilterSpace(), 99u);
        EXPECT_EQ(copy.IsSaved(), 1);
        EXPECT_EQ(copy.IsLoaded(), 1);
        EXPECT_EQ(copy.IsChanged(), 1);
        EXPECT_STREQ(copy.GetResults()->GetField("Total Files"), "345");
        EXPECT_EQ(copy.GetResults()->GetFieldCount(), 1u);
    };
    TRV_HbkReportInfo constructed(source);
    expectAll(constructed);
    TRV_HbkReportInfo assigned;
    // Assignment must replace the target's Results, not merge into them: with "Old" left in place
    // the field count would be 2 instead of 1.
    assigned.GetResults()->AddField("Old", "x", 0);
    assigned = source;
    expectAll(assigned);
    // The copies own their Results.
    source.GetResults()->Clear();
    // The source's Results were emptied just before, so a shared object would show 0 fields here.
    EXPECT_EQ(assigned.GetResults()->GetFieldCount(), 1u);
}

TEST(HbkReportInfo, ReportStateCarriesFileTypeVersionHeaderAndInputs)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    TRV_List<uint32_t> inputs;
    // An input is a list node whose item is the kind and whose name is the path.
    inputs.AddItemToTail(TRV_INPUT_DIRECTORY, "/Data");
    inputs.AddItemToTail(TRV_INPUT_FILE, "/data/a b.txt");
    inputs.AddItemToTail(TRV_INPUT_DIRECTORY, "/data");
    TRV_ConfigObj state("SizeState", nullptr);
    ASSERT_EQ(info.SerializeReportState(&state, TRV_REPORT_TYPE_DISK_SPACE, "3.0", &inputs), 1);
    std::vector<std::pair<std::string, std::string>> fields = Fields(state);
    // File type and version come first, then the stored keys, then one field for each of the three
    // inputs.
    ASSERT_EQ(fields.size(), 2 + kStoredKeys.size() + 3);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"FileType", "202"}));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"Version", "3.0"}));
    EXPECT_EQ(fields[2].first, "ReportType");
    // Each kind of input has its own count from 1: the third input is the second directory and so
    // becomes InputDir_2. The fields keep the list's order, which lets directories and files come
    // back interleaved as they were.
    EXPECT_EQ(fields[fields.size() - 3], (std::pair<std::string, std::string>{"InputDir_1", "/Data"}));
    EXPECT_EQ(fields[fields.size() - 2], (std::pair<std::string, std::string>{"InputFile_1", "/data/a b.txt"}));
    EXPECT_EQ(fields[fields.size() - 1], (std::pair<std::string, std::string>{"InputDir_2", "/data"}));

    TRV_HbkReportInfo back;
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    TRV_List<uint32_t> restored;
    // A leftover entry, which must be gone after the call: the input list is replaced, not
    // extended.
    restored.AddItemToTail(7u, "/stale");
    ASSERT_EQ(back.DeserializeReportState(&state, &fileType, version, &restored), 1);
    EXPECT_EQ(fileType, 202u);
    EXPECT_STREQ(version, "3.0");
    // The version is handed out through the parameter and also set in the header.
    EXPECT_STREQ(back.GetVersion(), "3.0");
    ExpectStoredFieldsEqual(info, back);
    // Paths keep their case: "/Data" and "/data" are two inputs.
    std::vector<std::pair<uint32_t, std::string>> got;
    for (const auto* node = restored.GetHead(); node; node = node->m_Next)
        got.emplace_back(node->m_Item, node->m_Name);
    // The kinds come back as 0 for a directory and 1 for a file.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, std::string>>{{0, "/Data"}, {1, "/data/a b.txt"}, {0, "/data"}}));

    // Without an input list nothing else is read or written.
    TRV_ConfigObj plain("S", nullptr);
    ASSERT_EQ(info.SerializeReportState(&plain, TRV_REPORT_TYPE_DISK_SPACE, "1.0", nullptr), 1);
    EXPECT_EQ(plain.GetFieldCount(), 2 + kStoredKeys.size());
    // The outputs are optional: with null for file type, version and inputs the header is still
    // read and the call succeeds.
    EXPECT_EQ(back.DeserializeReportState(&plain, nullptr, nullptr, nullptr), 1);
}

TEST(HbkReportInfo, DataStringUsesTheSingularForExactlyOneFile)
{
    // Zero takes the plural, like two and more. 1572864 bytes are 1.5 times 1048576, hence "1.50
    // MB". A data string that is already set wins over the counts and is returned unchanged.
    struct Case {
        uint32_t Files;
        uint64_t Space;
        const char* DataString;
        const char* Expected;
    } cases[] = {
        {0, 0, "", "0 Files, 0 Bytes"},
        {1, 1, "", "1 File, 1 Byte"},
        {2, 1572864, "", "2 Files, 1.50 MB"},
        {5, 5, "custom text", "custom text"},
    };
    for (const Case& c : cases) {
        TRV_HbkReportInfo info;
        info.SetTotalFiles(c.Files);
        info.SetTotalSpace(c.Space);
        info.SetDataString(c.DataString);
        char buffer[64];
        EXPECT_EQ(info.BuildDataString(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.Expected);
    }
    TRV_HbkReportInfo info;
    info.SetTotalFiles(12345);
    // Six bytes hold five characters and the terminator, so the text stops after "12345". Cutting
    // it short is not a failure: the call still returns 1.
    char small[6];
    EXPECT_EQ(info.BuildDataString(small, sizeof(small)), 1);
    EXPECT_STREQ(small, "12345");
}

TEST(HbkReportInfo, GlobalIdIsTheSha1OfTheIdentityText)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    ASSERT_EQ(info.BuildGlobalReportId(), 1);
    // The fixed digest ties together the values from FillReportInfo and the way the identity text
    // is put together; a change to either gives another id.
    EXPECT_STREQ(info.GetGlobalId(), "21e4d3c0b95e9d5f7540a2b810d23beab721dec1");
    EXPECT_EQ(info.IsGlobalIdSet(), 1);

    // A second run of the same command on the same inputs processed the
    // same data but is another report.
    TRV_HbkReportInfo later;
    FillReportInfo(&later);
    // Moving the stop time by a single unit is enough for another global id, yet
    // IsSameDataProcessed still says yes, as it does not look at the stop time.
    later.SetStopTime(later.GetStopTime() + 1);
    ASSERT_EQ(later.BuildGlobalReportId(), 1);
    EXPECT_EQ(later.IsSameDataProcessed(&info), 1);
    EXPECT_STRNE(later.GetGlobalId(), info.GetGlobalId());
    // The input signature does count for that comparison. The global id is not rebuilt here, so it
    // plays no part in the result.
    later.SetInputSignature("other");
    EXPECT_EQ(later.IsSameDataProcessed(&info), 0);
}

TEST(HbkReportInfo, RepStatusMarksFailedRunsAsErrors)
{
    // Several process statuses share one report status: 17 and 22 give 4, 24 and 0 give 5. The
    // default status 10, 11 and the number 99 end up at 7.
    struct Case {
        uint32_t ProcessStatus;
        uint32_t Expected;
    } cases[] = {{1, 3}, {17, 4}, {22, 4}, {24, 5}, {0, 5}, {10, 7}, {11, 7}, {99, 7}};
    for (const Case& c : cases) {
        TRV_HbkReportInfo info;
        info.SetProcessStatus(c.ProcessStatus);
        EXPECT_EQ(info.GetRepStatus(), c.Expected) << c.ProcessStatus;
    }
}

TEST(HbkReportInfo, CountersAndDerivedValues)
{
    TRV_HbkReportInfo info;
    // AddTotalFiles counts a file without a size, AddTotalFile counts one with its size, and
    // AddTotalSpace adds bytes alone: 1 + 1 = 2 files and 100 + 50 = 150 bytes.
    info.AddTotalFiles();
    info.AddTotalFile(100);
    info.AddTotalSpace(50);
    EXPECT_EQ(info.GetTotalFiles(), 2u);
    EXPECT_EQ(info.GetTotalSpace(), 150u);
    // Takes one file and 100 bytes off together, leaving 1 file and 50 bytes for the two single
    // calls that follow.
    info.DelTotals(1, 100);
    info.DelTotalFiles(1);
    info.DelTotalSpace(50);
    EXPECT_EQ(info.GetTotalFiles(), 0u);
    EXPECT_EQ(info.GetTotalSpace(), 0u);
    info.SetTotalDirs(10);
    info.SetExcludedDirs(3);
    // Not a field of its own but worked out from two others: 10 total minus 3 excluded.
    EXPECT_EQ(info.GetResultDirs(), 7u);
    info.SetLoaded(1);
    // The loaded flag is enough to make a header persistent; a new one is not.
    EXPECT_EQ(info.IsPersistent(), 1);
    info.SetStatusString("x");
    info.SetResultsSignature("y");
    EXPECT_EQ(info.IsStatusStringSet(), 1);
    EXPECT_EQ(info.IsResultsSignatureSet(), 1);
}

TEST(HbkReportInfo, LocalAndCurrentCompareWithThisHostAndToday)
{
    TRV_HbkReportInfo info;
    char host[TRV_MAX_NAME];
    ASSERT_EQ(TRV_GetHostName(host, sizeof(host)), 1);
    info.SetHostName(host);
    EXPECT_EQ(info.IsLocal(), 1);
    // One extra character makes the host foreign, so a match on the beginning of the name is not
    // enough.
    info.SetHostName((std::string(host) + "x").c_str());
    EXPECT_EQ(info.IsLocal(), 0);

    tagTRV_DATE today{};
    ASSERT_EQ(TRV_GetCurrentDate(&today), 1);
    char date[64];
    // Today's date is put into text first, because the header keeps its date as a string. Nothing
    // but that string changes between the two IsCurrent checks, so it decides the result.
    ASSERT_EQ(TRV_HbkFormatDateString(&today, 1027, date, sizeof(date)), 1);
    info.SetDate(date);
    EXPECT_EQ(info.IsCurrent(), 1);
    info.SetDate("1999/01/01");
    EXPECT_EQ(info.IsCurrent(), 0);
}

TEST(HbkReportInfo, ShowPrintsOneLineAndTheResults)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    // A fixed time, so that the text expected in the line can be built below with
    // TRV_FormatAbsTime instead of being written out.
    info.SetAbsTime(0);
    info.GetResults()->AddField("Total Files", "345", 0);
    info.GetResults()->AddField("Host Name", "Server-One", 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(info.Show(), 1);
    EXPECT_EQ(info.ShowResults(), 1);
    std::string out = testing::internal::GetCapturedStdout();
    char time[64] = {};
    TRV_FormatAbsTime(0, time, sizeof(time));
    char line[512];
    // The columns are padded on the right: id, time, report kind, command name, host and input
    // description. The kind appears as "Disk Space Analysis", without the last word of the stored
    // report title.
    snprintf(line, sizeof(line), "%-3u %-20s %-24s %-24s %-16s %s\n", 7u, time, "Disk Space Analysis",
             "Nightly 'scan'", "Server-One", "/Data, /data");
    // ShowResults prints one line for each field in the order they were added, with the names
    // padded so that the dashes line up.
    std::string expected = std::string(line) + "Total Files                              - 345\n" +
                           "Host Name                                - Server-One\n";
    EXPECT_EQ(out, expected);
}
