/*
 * Runs the classification filter over a small result tree and checks the mark it leaves on each
 * file and the selected counts it writes to classes, groups and the module. The fixture builds the
 * same four files for each test, and its helper starts a pass, waits for the end and returns the
 * final status, so assertions read settled counts. Since marks and counts live in the tree itself,
 * a test can plant values there and see which levels a narrower pass rewrites.
 */
#include "classify/TRV_ClsFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/StopRuleTestSupport.h"
#include "libhbk/classify/ClsFilesTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "support/XmlTestSupport.h"

using namespace clsfiles_test;

namespace {

using rules_test::ImportRules;

// "name:mark" of a class's files in pool order.
std::string Marks(ClsFiles& files, const std::string& cls)
{
    std::string text;
    // The pool holds its newest file first, so b.doc, added after a.txt, leads the text. Each
    // entry ends in a space, the last one too.
    for (auto* n = files.Class(cls)->GetFilePool()->GetFileList()->GetHead(); n; n = n->m_Next)
        text += std::string(n->m_Item->FileName) + ":" + std::to_string(n->m_Item->Filter) + " ";
    return text;
}

class ClsFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Top > Sub lists Text; Top lists Bin; Other lists Text too.
        m_Files.Add("Text", {{"Top", "Sub"}, {"Other"}}, "/srv/a.txt", 100);
        m_Files.Add("Text", {{"Top", "Sub"}, {"Other"}}, "/srv/b.doc", 200);
        m_Files.Add("Bin", {{"Top"}}, "/srv/c.txt", 400, "alice");
        m_Files.Add("Bin", {{"Top"}}, "/srv/zero", 0);
    }
    uint32_t Run(TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls, TRV_SearchRuleList* rules)
    {
        // EXPECT rather than ASSERT: a fatal assertion returns no value, which does not compile in
        // a function returning a status.
        EXPECT_EQ(m_Filter.SetClsFilter(&m_Files.Report, group, cls, rules), 1);
        m_Filter.Wait(TRV_INFINITE);
        return m_Filter.GetProcessStatus();
    }

    ClsFiles m_Files;
    // Must stay below m_Files, whose members it takes by address: members are built in declaration
    // order and destroyed in reverse.
    TRV_ClsFilter m_Filter{&m_Files.Product, &m_Files.User, nullptr};
};

}  // namespace

// The whole tree: marks and selected counts per class, group and module.
TEST_F(ClsFilterTest, WholeTreeCountsEveryLevel)
{
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='or'><extension>txt</extension></rules>");
    ASSERT_EQ(Run(nullptr, nullptr, &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Filter.GetProgress(), 100u);
    EXPECT_EQ(Marks(m_Files, "Text"), "b.doc:0 a.txt:1 ");
    EXPECT_EQ(m_Files.Class("Text")->GetFilterFiles(), 1u);
    EXPECT_EQ(m_Files.Class("Text")->GetFilterSpace(), 100u);
    EXPECT_EQ(m_Files.Class("Bin")->GetFilterFiles(), 1u);
    EXPECT_EQ(m_Files.Group({"Top", "Sub"})->GetFilterFiles(), 1u);
    // Top adds its sub-group to its own classes: a.txt through Sub and c.txt from Bin, 100 + 400
    // bytes.
    EXPECT_EQ(m_Files.Group({"Top"})->GetFilterFiles(), 2u);
    EXPECT_EQ(m_Files.Group({"Top"})->GetFilterSpace(), 500u);
    EXPECT_EQ(m_Files.Group({"Other"})->GetFilterFiles(), 1u);
    // Top's 2 plus Other's 1: a.txt counts under both.
    EXPECT_EQ(m_Files.Tree()->GetFilterFiles(), 3u);
    // Text is walked under Sub and again under Other, Bin once: 2 + 2 + 2 files.
    EXPECT_EQ(m_Filter.GetTotalFiles(), 6u);
}

// One class leaves its groups and the module alone; one group the module.
TEST_F(ClsFilterTest, PartsLeaveTheLevelsAbove)
{
    // Four files cannot produce 77 or 55, so finding these values after a pass shows that the
    // level was not written.
    m_Files.Tree()->SetFilterFiles(77);
    m_Files.Group({"Top"})->SetFilterFiles(55);
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='or'><size op='GT'>Bytes(150)</size></rules>");
    ASSERT_EQ(Run(nullptr, m_Files.Class("Text"), &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Marks(m_Files, "Text"), "b.doc:1 a.txt:0 ");
    EXPECT_EQ(m_Files.Group({"Top"})->GetFilterFiles(), 55u);
    EXPECT_EQ(m_Files.Tree()->GetFilterFiles(), 77u);
    EXPECT_EQ(m_Filter.GetTotalFiles(), 2u);

    ASSERT_EQ(Run(m_Files.Group({"Top"}), nullptr, &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Files.Group({"Top"})->GetFilterFiles(), 2u);
    EXPECT_EQ(m_Files.Tree()->GetFilterFiles(), 77u);
}

// Owners the report's list lacks are matched as "Unknown".
TEST_F(ClsFilterTest, UnknownOwners)
{
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='or'><user>Unknown</user></rules>");
    ASSERT_EQ(Run(nullptr, m_Files.Class("Bin"), &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Files.Class("Bin")->GetFilterFiles(), 1u);  // zero, no owner
    ASSERT_EQ(Run(nullptr, m_Files.Class("Text"), &rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Files.Class("Text")->GetFilterFiles(), 2u);
}

// A stop ends the pass as canceled with progress 0; a missing rule list
// fails at once; StopProcess returns to idle.
TEST_F(ClsFilterTest, StopAndBadArguments)
{
    TRV_SearchRuleList rules;
    ImportRules(&rules, "<rules logic='and'><name op='EQ'>b.doc</name></rules>");
    AddStopRunRule(&rules);
    ASSERT_EQ(Run(nullptr, nullptr, &rules), TRV_STATUS_CANCELED);
    EXPECT_EQ(m_Filter.GetProgress(), 0u);
    EXPECT_EQ(m_Filter.StopProcess(), 1);
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_IDLE);
    // The status was idle just before, so the failure below comes from this call. It is refused
    // before any pass starts, so there is nothing to wait for.
    EXPECT_EQ(m_Filter.SetClsFilter(&m_Files.Report, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m_Filter.GetProcessStatus(), TRV_STATUS_FAILED);
}
