#include "zip/TRV_PZipDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_PZipOperation.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "support/XmlTestSupport.h"
#include "zip/TRV_PZipReport.h"

namespace {

class PZipDisplayTest : public ::testing::Test {
protected:
    PZipDisplayTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User),
          m_Report(&m_Product, &m_User, &m_Params), m_Display(&m_Product, &m_User, &m_Params)
    {
        m_Operation.SetMaxResults(100);
        // Paths in the test's own directory, where nothing is: their owners
        // cannot be read.
        Offer(m_Dir / "d/a.txt", 1000, 100);
        Offer(m_Dir / "d/b.log", 500, 400);
        Offer("", 10, 1);
        Offer(m_Dir / "d/c.txt", 300, 300);
    }

    // The offered paths of the names, each followed by a blank, as a pass
    // lists them.
    std::string Listed(std::initializer_list<const char*> names) const
    {
        std::string listed;
        for (const char* name : names)
            listed += m_Dir / ("d/" + std::string(name)) + " ";
        return listed;
    }

    void Offer(const std::string& path, uint64_t size, uint64_t compressed)
    {
        TRV_FileTask task;
        task.SetFullName(path.c_str());
        task.SetSize(size);
        uint32_t error = 0;
        m_Report.AddResult(&m_Operation, &task, compressed, &error);
    }

    // The paths a pass pushed, in order; the pass is waited for.
    std::string Pass(int filterActive, uint32_t mode, int* started)
    {
        *started = m_Display.StartProcess(&m_Report, filterActive, mode);
        std::string paths;
        if (!*started)
            return paths;
        test_support::Eventually([&] { return m_Display.GetReadyResultCount() >= m_Report.GetFileCount(); });
        tagTRV_PZIP_FILE* entry = nullptr;
        while (m_Display.GetDisplayQueue()->PopItem(&entry, 0))
            paths += std::string(entry->Path) + " ";
        return paths;
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_PZipOperation m_Operation;
    TRV_PZipReport m_Report;
    TRV_PZipDisplay m_Display;
};

}  // namespace

// Without the filter every named entry goes, largest saving first, and the
// status line sums them; an entry without a path is only counted.
TEST_F(PZipDisplayTest, UnfilteredPassPushesNamedEntries)
{
    char status[260];
    m_Display.BuildStatusString(status, sizeof(status));
    EXPECT_STREQ(status, "Compression Preview");
    int started = 0;
    EXPECT_EQ(Pass(0, 0xFFFFFFFF, &started), Listed({"a.txt", "b.log", "c.txt"}));
    EXPECT_EQ(m_Display.GetReadyResultCount(), 4u);
    EXPECT_EQ(m_Display.GetSubmittedFiles(), 3u);
    m_Display.BuildStatusString(status, sizeof(status));
    EXPECT_STREQ(status, "Total 1.76 KB - Compressed 800 Bytes - Saved - 1000 Bytes");
    m_Display.StopProcess(1);
    EXPECT_EQ(m_Display.GetProcessStatus(), 1u);
}

// Rules pass the entries they match (FilterMatch set, others cleared); the
// owner mode passes the listed owners ("Unknown" for a file that cannot be
// read); rules mode without rules refuses to start.
TEST_F(PZipDisplayTest, FiltersByRulesAndOwners)
{
    int started = 0;
    EXPECT_EQ(Pass(1, 0, &started), "");
    EXPECT_EQ(started, 0);

    test_support::ParsedXml rules("<rules><extension>txt</extension></rules>");
    TRV_SearchRuleFactory factory(nullptr, 1);
    ASSERT_EQ(m_Display.GetFilter()->ImportXml(rules.Root(), &factory), 1);
    EXPECT_EQ(Pass(1, 0, &started), Listed({"a.txt", "c.txt"}));
    EXPECT_EQ(m_Report.GetFiles()->GetHead()->m_Item->FilterMatch, 1u);
    EXPECT_EQ(m_Report.GetFiles()->GetHead()->m_Next->m_Item->FilterMatch, 0u);
    m_Display.StopProcess(1);

    m_Display.GetUserFilter()->AddItemToTail(0, "somebody");
    EXPECT_EQ(Pass(1, 3, &started), "");
    m_Display.StopProcess(0);
    m_Display.GetUserFilter()->AddItemToTail(0, "Unknown");
    EXPECT_EQ(Pass(1, 3, &started), Listed({"a.txt", "b.log", "c.txt"}));
}
