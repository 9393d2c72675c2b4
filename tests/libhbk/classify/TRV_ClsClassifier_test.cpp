#include "classify/TRV_ClsClassifier.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "libhbk/StopRuleTestSupport.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "reports/TRV_HbkFilePool.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/XmlTestSupport.h"

namespace {

using Counts = std::map<std::string, std::pair<uint32_t, uint64_t>>;

Counts Categories(TRV_CategoryClassifier& classifier)
{
    Counts counts;
    auto* hash = classifier.GetCatHash();
    std::vector<tagTRV_CLS_CATEGORY*> all(hash->GetItemCount());
    TRV_CollectCategories(hash, all.data(), static_cast<uint32_t>(all.size()));
    for (const tagTRV_CLS_CATEGORY* category : all)
        counts[category->Name] = {category->Files, category->Space};
    return counts;
}

TRV_ClsResultsGroup* TopGroup(TRV_ClsReport& report, const char* name)
{
    TRV_ClsResultsGroup* group = nullptr;
    report.GetResultsModule()->GetGroup(name, &group);
    return group;
}

TRV_ClsResultsClass* ResultClass(TRV_ClsReport& report, const char* name)
{
    for (auto* node = report.GetResultsModule()->GetClassList()->GetHead(); node; node = node->m_Next) {
        if (std::string(node->m_Item->GetClassName()) == name)
            return node->m_Item;
    }
    return nullptr;
}

class ClsClassifierTest : public ::testing::Test {
protected:
    void SetUp() override { cls_test::FillReport(&m_Report, &m_Plugin); }

    uint32_t Run(TRV_ClsClassifier& classifier, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls, uint32_t mode,
                 int filteredOnly = 0)
    {
        EXPECT_EQ(classifier.ClassifyModule(&m_Report, group, cls, mode, filteredOnly), 1);
        classifier.Wait(TRV_INFINITE);
        return classifier.GetProcessStatus();
    }

    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    cls_test::ReportPlugin m_Plugin;
    TRV_ClsReport m_Report{&m_Product, &m_User, &m_Params};
};

}  // namespace

// The scope of a run: one class, one top-level group, or the whole tree
// (where a class listed in two groups is walked in both).
TEST_F(ClsClassifierTest, ScopesOfARun)
{
    TRV_ClsClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(classifier.Init(), 1);
    // Plain holds files 1, 4, 7 and 10 (sizes 100 + 17 * i).
    ASSERT_EQ(Run(classifier, nullptr, ResultClass(m_Report, "Plain"), TRV_CLS_MODE_EXTENSION),
              TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier),
              (Counts{{"TXT Files", {1, 117}}, {"PDF Files", {1, 168}}, {"XML Files", {1, 219}}, {"CSV Files", {1, 270}}}));
    EXPECT_EQ(classifier.GetProgress(), 100u);

    // A class given together with a group wins.
    ASSERT_EQ(Run(classifier, TopGroup(m_Report, "Second group"), ResultClass(m_Report, "Plain"), TRV_CLS_MODE_SIZE),
              TRV_STATUS_COMPLETED);
    EXPECT_EQ(classifier.GetTotalFiles(), 4u);
    EXPECT_EQ(classifier.GetTotalSpace(), 117u + 168 + 219 + 270);

    // "Second group" holds the files 2, 5, 8 and 11.
    ASSERT_EQ(Run(classifier, TopGroup(m_Report, "Second group"), nullptr, TRV_CLS_MODE_SIZE), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{"Tiny Files (1 Byte ... 1 KB)", {4, 134u + 185 + 236 + 287}}}));

    // The whole tree: the shared class counts under both of its groups.
    ASSERT_EQ(Run(classifier, nullptr, nullptr, TRV_CLS_MODE_SIZE), TRV_STATUS_COMPLETED);
    EXPECT_EQ(classifier.GetTotalFiles(), 16u);
    EXPECT_EQ(classifier.GetProgress(), 100u);
}

// Owners recorded by the report, directories from its path table, the
// filtered-only flag on the entries' filter marks.
TEST_F(ClsClassifierTest, OwnersDirectoriesAndFilteredOnly)
{
    m_Report.SetShowUsers(1);
    TRV_ClsResultsClass* line = ResultClass(m_Report, "Other <&> class");
    TRV_ClsClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    // Files 2, 5, 8, 11: owners "user 0", "user 1", "user 0", "user 1".
    ASSERT_EQ(Run(classifier, nullptr, line, TRV_CLS_MODE_USER), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{"user 0", {2, 134 + 236}}, {"user 1", {2, 185 + 287}}}));

    ASSERT_EQ(Run(classifier, nullptr, line, TRV_CLS_MODE_DIRECTORY), TRV_STATUS_COMPLETED);
    Counts dirs = Categories(classifier);
    EXPECT_EQ(dirs.size(), 3u);
    // "/srv/share/a b" is under "/srv/share" too.
    EXPECT_EQ(dirs["/srv/share"].first, 2u);
    EXPECT_EQ(dirs["/srv/other,dir"].first, 1u);
    EXPECT_EQ(dirs["/"].first, 1u);

    tagTRV_HBK_FILE_EX* marked = line->GetFilePool()->GetFileList()->GetHead()->m_Item;
    marked->Filter = 1;
    ASSERT_EQ(Run(classifier, nullptr, line, TRV_CLS_MODE_ATTRIBUTES, 1), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{"ARCHIVE", {1, marked->Size}}}));
    EXPECT_EQ(classifier.GetTotalFiles(), 4u);
}

// Custom rule lists over the tree; a stop asked during the walk ends the
// run as canceled at once, and the classifier is idle after StopProcess.
TEST_F(ClsClassifierTest, CustomRulesAndStop)
{
    TRV_SearchRuleSet set(&m_User);
    TRV_SearchRuleFactory factory(nullptr, 1);
    test_support::ParsedXml pdf("<rules logic='or'><extension>pdf</extension></rules>");
    ASSERT_TRUE(pdf.Parsed());
    TRV_SearchRuleList* list = nullptr;
    ASSERT_EQ(set.AddRuleList("Documents", &list), 1);
    ASSERT_EQ(list->ImportXml(pdf.Root(), &factory), 1);
    TRV_ClsResultsClass* plain = ResultClass(m_Report, "Plain");
    {
        TRV_ClsClassifier classifier(&m_Product, &m_User, &m_Params, &set);
        ASSERT_EQ(Run(classifier, nullptr, plain, TRV_CLS_MODE_RULES), TRV_STATUS_COMPLETED);
        EXPECT_EQ(Categories(classifier), (Counts{{"Documents", {1, 168}}, {"Other Files", {3, 117 + 219 + 270}}}));
    }
    TRV_SearchRuleList* stop = nullptr;
    ASSERT_EQ(set.AddRuleList("Stop", &stop), 1);
    AddStopRunRule(stop);
    TRV_ClsClassifier classifier(&m_Product, &m_User, &m_Params, &set);
    ASSERT_EQ(Run(classifier, nullptr, plain, TRV_CLS_MODE_RULES), TRV_STATUS_CANCELED);
    EXPECT_EQ(classifier.GetTotalFiles(), 1u);
    EXPECT_EQ(classifier.GetProgress(), 0u);
    EXPECT_EQ(classifier.StopProcess(), 1);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_IDLE);
}
