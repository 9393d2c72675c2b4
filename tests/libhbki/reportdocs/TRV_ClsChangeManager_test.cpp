#include "reportdocs/TRV_ClsChangeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "configobj/TRV_ConfigObj.h"
#include "reportdocs/TRV_ClsChange.h"
#include "reportdocs/TRV_ClsChangeReport.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

// A top-level group: name, bytes, files.
struct ClsGroupSpec {
    std::string Name;
    uint64_t Space;
    uint32_t Files;
};

std::unique_ptr<TRV_ClsReport> MakeClsReport(const std::vector<ClsGroupSpec>& groups)
{
    auto report = std::make_unique<TRV_ClsReport>(nullptr, nullptr, nullptr);
    uint64_t space = 0;
    uint32_t files = 0;
    for (const ClsGroupSpec& spec : groups) {
        TRV_ClsResultsGroup* group = nullptr;
        EXPECT_EQ(report->GetResultsModule()->AddGroup(spec.Name.c_str(), &group), 1);
        if (!group)
            continue;
        group->SetTotalSize(spec.Space);
        group->SetFileCount(spec.Files);
        space += spec.Space;
        files += spec.Files;
    }
    report->SetTotalSpace(space);
    report->SetTotalFiles(files);
    report->SetCommandName("Classify, \"shares\"");
    report->SetHostName("host1");
    report->SetUserName("tester");
    report->SetInputDescription("/srv/a-very-long-input-directory/and/more/below");
    return report;
}

// One change: value type, name, first value, second value.
struct ClsChangeSpec {
    uint32_t Type;
    std::string Name;
    uint64_t Value1;
    uint64_t Value2;
    bool operator==(const ClsChangeSpec& o) const
    {
        return Type == o.Type && Name == o.Name && Value1 == o.Value1 && Value2 == o.Value2;
    }
};

std::vector<ClsChangeSpec> ClsChanges(const TRV_ClsChangeReport& report)
{
    std::vector<ClsChangeSpec> out;
    uint32_t id = 0;
    for (auto* node = report.GetChangeList()->GetHead(); node; node = node->m_Next, ++id) {
        EXPECT_EQ(node->m_Item->GetChangeId(), id);
        out.push_back({node->m_Item->GetValueType(), node->m_Item->GetName(), node->m_Item->GetValue1(),
                       node->m_Item->GetValue2()});
    }
    return out;
}

const std::vector<ClsGroupSpec> kBaseGroups = {{"Documents", 1000, 10}, {"Images", 4000, 4}, {"Music", 500, 5}};

struct ClsCompareCase {
    const char* What;
    std::vector<ClsGroupSpec> Second;
    std::vector<ClsChangeSpec> Changes;
};

const std::vector<ClsCompareCase> kClsCompareCases = {
    {"identical", kBaseGroups, {}},
    {"grown",
     {{"Documents", 1500, 12}, {"Images", 4000, 4}, {"Music", 500, 5}},
     {{0, "Total", 5500, 6000}, {1, "Total", 19, 21}, {0, "Documents", 1000, 1500}, {1, "Documents", 10, 12}}},
    {"added empty group",
     {{"Documents", 1000, 10}, {"Images", 4000, 4}, {"Music", 500, 5}, {"Video", 0, 0}},
     {{0, "Video", 0, 0}, {1, "Video", 0, 0}}},
    {"removed group",
     {{"Documents", 1000, 10}, {"Images", 4000, 4}},
     {{0, "Total", 5500, 5000}, {1, "Total", 19, 14}, {0, "Music", 500, 0}, {1, "Music", 5, 0}}},
    {"moved between groups",
     {{"Documents", 1400, 11}, {"Images", 3600, 3}, {"Music", 500, 5}},
     {{0, "Documents", 1000, 1400}, {1, "Documents", 10, 11}, {0, "Images", 4000, 3600}, {1, "Images", 4, 3}}},
    {"file count only",
     {{"Documents", 1000, 9}, {"Images", 4000, 4}, {"Music", 500, 6}},
     {{1, "Documents", 10, 9}, {1, "Music", 5, 6}}},
    {"names differ in case",
     {{"documents", 1000, 10}, {"Images", 4000, 4}, {"Music", 500, 5}},
     {{0, "documents", 0, 1000}, {1, "documents", 0, 10}, {0, "Documents", 1000, 0}, {1, "Documents", 10, 0}}},
};

}  // namespace

TEST(ClsChangeManager, TableOfComparisons)
{
    auto first = MakeClsReport(kBaseGroups);
    for (const ClsCompareCase& c : kClsCompareCases) {
        auto second = MakeClsReport(c.Second);
        TRV_ClsChangeReport report(nullptr, nullptr, nullptr);
        TRV_ClsChangeManager manager(nullptr, nullptr, nullptr);
        uint32_t error = 0;
        ASSERT_EQ(manager.DoCompare(first.get(), second.get(), &report, &error), 1) << c.What;
        EXPECT_EQ(ClsChanges(report), c.Changes) << c.What;
    }
}

TEST(ClsChangeManager, TheThreadGivesTheSameChanges)
{
    auto first = MakeClsReport({{"Docs", 100, 1}, {"Old", 300, 3}});
    auto second = MakeClsReport({{"Docs", 300, 3}});
    TRV_ClsChangeReport report(nullptr, nullptr, nullptr);
    TRV_ClsChangeManager manager(nullptr, nullptr, nullptr);
    ASSERT_EQ(manager.Compare(first.get(), second.get(), &report), 1);
    while (manager.GetProcessStatus() == 11)
        manager.Wait(10);
    EXPECT_EQ(manager.GetProcessStatus(), 1u);
    const std::vector<ClsChangeSpec> expected = {{0, "Total", 400, 300}, {1, "Total", 4, 3}, {0, "Docs", 100, 300},
                                                 {1, "Docs", 1, 3},       {0, "Old", 300, 0},     {1, "Old", 3, 0}};
    EXPECT_EQ(ClsChanges(report), expected);
    EXPECT_STREQ(report.GetCommandName(), "Classify, \"shares\"");
}

TEST(ClsChange, TextsIconsAndConfigForm)
{
    struct TextCase {
        uint32_t Type;
        uint64_t Value1, Value2;
        const char* Description;
        const char* Change;
        const char* Percent;
        uint32_t Status;
    };
    const TextCase cases[] = {
        {1, 5, 3, "G file count decreased", "-2 Files", "-40.00 %", 4},
        {0, 1000, 1050, "G disk space increased", "+50 Bytes", "+5.00 %", 3},
        {0, 100, 100, "G disk space decreased", "-0 Bytes", "-0.00 %", 3},
        {0, 0, 2048, "G disk space increased", "+2.00 KB", "new", 5},
        {1, 10, 0, "G file count decreased", "-10 Files", "-100.00 %", 5},
    };
    for (const TextCase& c : cases) {
        TRV_ClsChange change;
        change.SetName("G");
        change.SetValueType(c.Type);
        change.SetValue1(c.Value1);
        change.SetValue2(c.Value2);
        char text[512];
        change.BuildDescription(text, sizeof(text));
        EXPECT_STREQ(text, c.Description);
        change.BuildChangeString(text, sizeof(text));
        EXPECT_STREQ(text, c.Change);
        change.BuildPercentString(text, sizeof(text));
        EXPECT_STREQ(text, c.Percent);
        EXPECT_EQ(change.GetRepStatus(), c.Status) << c.Description;
    }

    TRV_ClsChangeReport report(nullptr, nullptr, nullptr);
    report.AddChange(0, 1, 2, "%s", "a");
    report.AddChange(1, 3, 4, "%s", "b");
    report.GetChangeList()->DeleteChange(0);
    TRV_ConfigObj saved("Changes", nullptr);
    ASSERT_EQ(report.GetChangeList()->Serialize(&saved), 1);
    TRV_ClsChangeList copy;
    ASSERT_EQ(copy.Deserialize(&saved), 1);
    ASSERT_EQ(copy.Count(), 1u);
    EXPECT_EQ(copy.GetHead()->m_Item->GetChangeId(), 1u);
    EXPECT_STREQ(copy.GetHead()->m_Item->GetName(), "b");
    EXPECT_EQ(copy.GetNextChangeId(), 2u);
    TRV_ClsChange* added = nullptr;
    ASSERT_EQ(copy.AddChange(&added), 1);
    EXPECT_EQ(added->GetChangeId(), 2u);
}

TEST(ClsChangeReport, EveryFormatReadsBackWithAHostileGroupName)
{
    const std::string hostile = "<b>&\"x\",y.txt";
    auto first = MakeClsReport({{"Docs", 1000, 10}, {hostile, 10, 1}});
    auto second = MakeClsReport({{"Docs", 1000, 10}, {hostile, 20, 1}});
    TRV_ClsChangeReport report(nullptr, nullptr, nullptr);
    TRV_ClsChangeManager manager(nullptr, nullptr, nullptr);
    ASSERT_EQ(manager.DoCompare(first.get(), second.get(), &report, nullptr), 1);
    ASSERT_EQ(report.GetChangeCount(), 2u);  // the total and the group's space
    const std::string description = hostile + " disk space increased";
    TempDir dir;

    ASSERT_EQ(report.SaveReport(0, (dir / "r.html").c_str()), 1);
    const std::string html = ReadWholeFile(dir / "r.html");
    EXPECT_NE(html.find("<div class='caption'>2 Changes Detected</div>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;x&quot;,y.txt disk space increased"), std::string::npos);
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
    EXPECT_EQ(RunTool({"xmllint", "--html", "--noout", "--nowarning", dir / "r.html"}), "");

    ASSERT_EQ(report.SaveReport(1, (dir / "r.txt").c_str()), 1);
    const std::string text = ReadWholeFile(dir / "r.txt");
    EXPECT_NE(text.find("File Classification Change Report\n---------------------------------"),
              std::string::npos);
    EXPECT_NE(text.find("2 Changes Detected"), std::string::npos);
    EXPECT_NE(text.find(description), std::string::npos);

    ASSERT_EQ(report.SaveReport(2, (dir / "r.csv").c_str()), 1);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "r.csv", {}, &ok);
    ASSERT_TRUE(ok);
    bool summaryFound = false;
    bool changeFound = false;
    for (const auto& row : rows) {
        if (row == std::vector<std::string>{"Command Name", " Classify. \"shares\""})
            summaryFound = true;
        if (row == std::vector<std::string>{"<b>&\"x\".y.txt disk space increased", "+10 Bytes", "+100.00 %"})
            changeFound = true;
    }
    EXPECT_TRUE(summaryFound);
    EXPECT_TRUE(changeFound);

    ASSERT_EQ(report.SaveReport(5, (dir / "r.xml").c_str()), 1);
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "count(/report/changes/change)", dir / "r.xml"}), "2\n");
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/report/changes/change[2])", dir / "r.xml"}),
              description + "\n");
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/report/summary/input-dirs)", dir / "r.xml"}).size(), 29u);
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "name(/report/summary/*[4])", dir / "r.xml"}), "command-name\n");

    ASSERT_EQ(report.SaveReport(16, (dir / "r.xlsx").c_str()), 1);
    const XlsxBook book = ReadXlsx(dir / "r.xlsx");
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.RowsWith("Change Report", 1, "2 Changes Detected").size(), 1u);
    EXPECT_EQ(book.RowsWith("Change Report", 1, description).size(), 1u);

    ASSERT_EQ(report.SaveReport(6, (dir / "r.pdf").c_str()), 1);
    const std::string pdf = PdfText(dir / "r.pdf");
    EXPECT_NE(pdf.find("2 Changes Detected"), std::string::npos);
    EXPECT_NE(pdf.find("<b>&\"x\",y.txt"), std::string::npos);

    EXPECT_EQ(report.SaveReport(21, (dir / "r.json").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "r.json"));
}

TEST(ClsChangeReport, AFailedSaveKeepsTheOlderFile)
{
    TRV_ClsChangeReport report(nullptr, nullptr, nullptr);
    TempDir dir;
    const std::string path = dir / "r.html";
    std::ofstream(path) << "older";
    EXPECT_EQ(report.SaveReport(3, path.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(path), "older");
    EXPECT_EQ(report.SaveReport(0, (dir / "no-such-dir/r.html").c_str()), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}
