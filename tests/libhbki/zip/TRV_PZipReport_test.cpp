#include "zip/TRV_PZipReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_ReportKinds.h"
#include "settings/TRV_PZipOperation.h"
#include "support/TempDir.h"

namespace {

class PZipReportTest : public ::testing::Test {
protected:
    PZipReportTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
    }

    // Offers a file of that size compressed to that many bytes.
    int Offer(TRV_PZipReport* report, const std::string& path, uint64_t size, uint64_t compressed)
    {
        TRV_FileTask task;
        task.SetFullName(path.c_str());
        task.SetSize(size);
        task.SetFileDate(11, 22, 33);
        uint32_t error = 0;
        return report->AddResult(&m_Operation, &task, compressed, &error);
    }

    static std::string Order(const TRV_PZipReport& report)
    {
        std::string names;
        for (auto* node = report.GetFiles()->GetHead(); node; node = node->m_Next)
            names += std::string(node->m_Item->Path) + ":" + std::to_string(node->m_Item->SavedSize) + " ";
        return names;
    }

    static std::string Summary(const TRV_PZipReport& report)
    {
        std::string text;
        const TRV_ConfigObj* results = report.GetResults();
        for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (results->GetFieldByIndex(i, &field) && field)
                text += std::string(field->GetName()) + "=" + field->GetValue() + "\n";
        }
        return text;
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_PZipOperation m_Operation;
};

}  // namespace

// The list keeps the largest savings, largest first, at most MaxResults:
// a tie with the head goes before it, a full list refuses a tie with its
// tail, and MaxResults 0 keeps nothing.
TEST_F(PZipReportTest, KeepsTheLargestSavingsInOrder)
{
    struct Case {
        uint32_t MaxResults;
        std::vector<std::pair<uint64_t, uint64_t>> Files;  // size, compressed
        std::string Expected;
    };
    const Case cases[] = {
        {3, {{100, 50}, {100, 90}, {100, 20}, {100, 60}}, "f2:80 f0:50 f3:40 "},
        {3, {{100, 50}, {100, 50}}, "f1:50 f0:50 "},
        {2, {{100, 50}, {100, 70}, {100, 70}}, "f0:50 f1:30 "},
        {5, {{10, 20}, {100, 99}, {0, 0}}, "f1:1 f0:0 f2:0 "},
        {0, {{100, 1}}, ""},
    };
    for (const Case& c : cases) {
        m_Operation.SetMaxResults(c.MaxResults);
        TRV_PZipReport report(&m_Product, &m_User, &m_Params);
        for (size_t i = 0; i < c.Files.size(); ++i)
            EXPECT_TRUE(Offer(&report, "f" + std::to_string(i), c.Files[i].first, c.Files[i].second));
        EXPECT_EQ(Order(report), c.Expected) << c.MaxResults;
    }
    TRV_PZipReport report(&m_Product, &m_User, &m_Params);
    m_Operation.SetMaxResults(10);
    Offer(&report, "a", 10, 1);
    Offer(&report, "b", 10, 2);
    const uint32_t id = report.GetFiles()->GetTail()->m_Item->Id;
    EXPECT_TRUE(report.DeleteResult(12345));
    EXPECT_EQ(report.GetFileCount(), 2u);
    EXPECT_TRUE(report.DeleteResult(id));
    EXPECT_EQ(Order(report), "a:9 ");
}

// A saved report reads back whole: the order, ids, times, filter flags,
// paths with leading blanks and line breaks, and the summary (saved space
// included).
TEST_F(PZipReportTest, NativeFileRoundTrips)
{
    m_Operation.SetMaxResults(10);
    TRV_PZipReport report(&m_Product, &m_User, &m_Params);
    Offer(&report, "/data/plain.txt", 1000, 100);
    Offer(&report, "  /data/lead blank", 500, 200);
    Offer(&report, "/data/line\nbreak\\n", 300, 10);
    report.GetFiles()->GetHead()->m_Item->FilterMatch = 1;
    report.SetTotalFiles(7);
    report.SetTotalSpace(123456);
    report.SetProcessedSpace(1800);
    report.AddCompressedSpace(310);
    report.SetComment("checked");
    report.GetInputs()->AddItemToTail(0, "/data");
    report.UpdateResults();
    const std::string path = m_Dir / "preview.qrp";
    uint32_t error = 0;
    ASSERT_TRUE(report.Save(path.c_str(), nullptr, nullptr, &error)) << error;

    TRV_PZipReport loaded(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(loaded.Load(path.c_str(), 1, nullptr, &error)) << error;
    EXPECT_EQ(Order(loaded), Order(report));
    EXPECT_EQ(loaded.GetFiles()->GetHead()->m_Item->FilterMatch, 1u);
    EXPECT_EQ(loaded.GetFiles()->GetHead()->m_Item->ModificationTime, 22u);
    EXPECT_EQ(loaded.GetComment(), std::string("checked"));
    EXPECT_EQ(loaded.GetInputs()->Count(), 1u);
    // The saved space is derived from the processed and compressed space.
    EXPECT_EQ(loaded.GetSavedDiskSpace(), 1490u);
    EXPECT_EQ(Summary(loaded), Summary(report));
    EXPECT_NE(Summary(loaded).find("Saved Disk Space=1.46 KB"), std::string::npos) << Summary(loaded);

    // Without the file list: the header only.
    TRV_PZipReport header(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(header.Load(path.c_str(), 0, nullptr, &error));
    EXPECT_EQ(header.GetFileCount(), 0u);
    EXPECT_EQ(header.GetTotalFiles(), 7u);

    // New results after a reload take ids after every id read.
    Offer(&loaded, "/data/new", 50, 1);
    std::vector<uint32_t> ids;
    for (auto* node = loaded.GetFiles()->GetHead(); node; node = node->m_Next)
        ids.push_back(node->m_Item->Id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// Files that are not preview reports, or whose file list is cut short or
// damaged, are refused with 100139.
TEST_F(PZipReportTest, DamagedFilesAreRefused)
{
    m_Operation.SetMaxResults(10);
    TRV_PZipReport report(&m_Product, &m_User, &m_Params);
    Offer(&report, "/a", 10, 1);
    Offer(&report, "/b", 10, 2);
    const std::string path = m_Dir / "good.qrp";
    uint32_t error = 0;
    ASSERT_TRUE(report.Save(path.c_str(), nullptr, nullptr, &error));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    auto write = [&](const std::string& name, std::vector<std::string> content) {
        std::ofstream out(m_Dir / name);
        for (const std::string& line : content)
            out << line << "\n";
        return m_Dir / name;
    };
    std::vector<std::string> wrongType = lines;
    for (std::string& line : wrongType)
        if (line.find("FileType") != std::string::npos)
            line.replace(line.find("215"), 3, "202");
    std::vector<std::string> cut(lines.begin(), lines.end() - 1);
    std::vector<std::string> badNumber = lines;
    badNumber.back().replace(0, 1, "x");
    std::vector<std::string> noPath = lines;
    noPath.back() = noPath.back().substr(0, noPath.back().rfind(' '));
    for (const auto& [name, content] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"type.qrp", wrongType}, {"cut.qrp", cut}, {"number.qrp", badNumber}, {"path.qrp", noPath}}) {
        TRV_PZipReport loaded(&m_Product, &m_User, &m_Params);
        EXPECT_FALSE(loaded.Load(write(name, content).c_str(), 1, nullptr, &error)) << name;
        EXPECT_EQ(error, TRV_ERR_INVALID_FILE) << name;
    }
}

namespace {

// A report class on the preview's of a type of its own (one past the last
// row: no kind has it).
class DerivedPZipReport : public TRV_PZipReport {
public:
    using TRV_PZipReport::TRV_PZipReport;
    uint32_t GetType() const override { return TRV_ReportKinds().back().Type + 1; }
};

}  // namespace

// A class derived from the preview's report stores and checks its own type,
// not the preview's: its file reads back into it and is refused as a
// preview, and a preview's file is refused by it.
TEST_F(PZipReportTest, ADerivedClassStoresItsOwnType)
{
    m_Operation.SetMaxResults(10);
    DerivedPZipReport report(&m_Product, &m_User, &m_Params);
    Offer(&report, "/a", 10, 1);
    const std::string path = m_Dir / "derived.qrp";
    uint32_t error = 0;
    ASSERT_TRUE(report.Save(path.c_str(), nullptr, nullptr, &error)) << error;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(std::to_string(report.GetType())), std::string::npos) << text;

    DerivedPZipReport loaded(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(loaded.Load(path.c_str(), 1, nullptr, &error)) << error;
    EXPECT_EQ(loaded.GetFileCount(), 1u);
    TRV_PZipReport preview(&m_Product, &m_User, &m_Params);
    EXPECT_FALSE(preview.Load(path.c_str(), 1, nullptr, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);

    TRV_PZipReport other(&m_Product, &m_User, &m_Params);
    Offer(&other, "/b", 10, 1);
    const std::string previewPath = m_Dir / "preview.qrp";
    ASSERT_TRUE(other.Save(previewPath.c_str(), nullptr, nullptr, &error)) << error;
    DerivedPZipReport refused(&m_Product, &m_User, &m_Params);
    EXPECT_FALSE(refused.Load(previewPath.c_str(), 1, nullptr, &error));
}
