// Every rule kind goes through the rule row, and every kind that has a kind
// widget through that widget too, and comes out as the same stored rule: the
// rule XML below (what the editors wrote before their selection values
// shared one table) and the same configuration text as the rule read in.
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_ConfigText.h"
#include "config/TRV_HbkConfigUser.h"
#include "guiwidgets/GuiTest.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "ruleeditors/TRV_HbkSearchRuleFact.h"
#include "ruleeditors/TRV_HbkSearchRuleWidget.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleSelection.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"

namespace {

// The rule's configuration form, as the command files store it.
std::string ConfigText(const TRV_SearchRule& rule)
{
    TRV_ConfigObj object;
    if (!rule.Serialize(&object))
        return "<failed>";
    std::string text;
    TRV_AppendConfigText(text, &object);
    return text;
}

// One rule each, as it is read inside <rules>. Before the editors' selection
// values shared one table each of these came out of the row and of its
// kind widget exactly as it went in, in XML and in configuration text; so
// the input is the expected stored rule.
const char* const kStoredRules[] = {
    "<name op='CS'>REPORT</name>",
    "<name op='WILDCARD'>*.TMP</name>",
    "<name op='NS'>.BAK</name>",
    "<fullname op='CS'>/DATA/X</fullname>",
    "<path op='CS'>/DATA</path>",
    "<dirname op='CS'>LOGS</dirname>",
    "<topdir op='CS'>PROJECTS</topdir>",
    "<nameonly op='CS'>README</nameonly>",
    "<extension>JPG PNG</extension>",
    "<user>ALICE</user>",
    "<group>STAFF</group>",
    "<udom>CORP</udom>",
    "<gdom>CORP</gdom>",
    "<text>needle</text>",
    "<pattern>4D 5A</pattern>",
    "<hash ht='2'>d41d8cd98f00b204e9800998ecf8427e</hash>",
    "<program mode='1'>Harbrook</program>",
    "<cmd op='CS' output='ELF'>file</cmd>",
    "<size op='IN'>KBytes(10...20)</size>",
    "<nlength op='GT'>12</nlength>",
    "<plength op='GT'>40</plength>",
    "<flength op='GT'>90</flength>",
    "<extlength op='GT'>3</extlength>",
    "<depth op='IN'>2...10</depth>",
    "<mtime op='GT'>Days(30)</mtime>",
    "<atime>TODAY</atime>",
    "<ctime>MONTH</ctime>",
    "<cdate op='LT'>2024:03:05</cdate>",
    "<mdate op='IN'>2024:01:01...2024:12:31</mdate>",
    "<adate op='EQ'>2023:07:09</adate>",
    "<mhour op='IN'>08:00:00...17:30:00</mhour>",
    "<chour op='EQ'>23:59:58</chour>",
    "<ahour op='EQ'>00:00:01</ahour>",
    "<exif tag='132'>Canon</exif>",
    "<match></match>",
    "<rules logic='AND'><name op='CS'>A</name><size op='GT'>KBytes(1)</size></rules>",
    // The selection kinds, with every value their editors keep.
    "<attr>ARCHIVE READONLY</attr>",
    "<attr op='NE'>HIDDEN SYSTEM TEMPORARY</attr>",
    "<attr>COMPRESSED ENCRYPTED NORMAL OFFLINE REPARSE-POINT SPARSE-FILE</attr>",
    "<cwday>Sunday Saturday</cwday>",
    "<mwday op='NE'>Monday Wednesday Friday</mwday>",
    "<awday>Tuesday Thursday</awday>",
    "<dacl op='EQ' access-mode='ALLOW' match-mode='ANY'>READ_ATTRS</dacl>",
    "<dacl op='NE' access-mode='DENY' match-mode='ALL' user='CORP\\alice'>READ_DATA WRITE_DATA</dacl>",
    "<dacl match-mode='ANY'>FULL_CONTROL</dacl>",
    "<category op='EQ'><plugin>Default</plugin><class>PDF Documents</class><display>PDF Documents</display></category>",
    "<category op='NE'><plugin>Default</plugin><group>Documents</group><display>All Documents</display></category>",
};

std::unique_ptr<TRV_SearchRuleList> ReadRule(const char* input)
{
    auto list = std::make_unique<TRV_SearchRuleList>();
    rules_test::ImportRules(list.get(), std::string("<rules>") + input + "</rules>");
    return list;
}

TRV_SearchRule* First(const TRV_SearchRuleList& list)
{
    auto* head = list.GetRuleList()->GetHead();
    return head ? head->m_Item : nullptr;
}

}  // namespace

TEST(GuiRuleSelection, EveryKindIsStoredAsBeforeByTheRowAndTheKindWidget)
{
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    TRV_HbkSearchRuleFact widgets(nullptr, &user);
    QWidget host;
    for (const char* input : kStoredRules) {
        SCOPED_TRACE(input);
        std::unique_ptr<TRV_SearchRuleList> read = ReadRule(input);
        TRV_SearchRule* rule = First(*read);
        ASSERT_NE(rule, nullptr);
        const std::string expected = rules_test::ExportLines(*rule);

        TRV_SearchRuleControl row(nullptr, nullptr, &user, 1, TRV_RULE_KINDS_ALL);
        ASSERT_EQ(row.SetRule(rule), 1);
        TRV_SearchRuleList stored;
        ASSERT_EQ(row.AddRule(&stored), 1);
        ASSERT_NE(First(stored), nullptr);
        EXPECT_EQ(rules_test::ExportLines(*First(stored)), expected);
        EXPECT_EQ(ConfigText(*First(stored)), ConfigText(*rule));

        std::unique_ptr<TRV_HbkSearchRuleWidget> widget(widgets.CreateRuleWidget(&host, rule->GetRuleType()));
        if (!widget)
            continue;
        ASSERT_EQ(widget->UpdateWidget(rule), 1);
        TRV_SearchRuleFactory factory(nullptr, 1);
        std::unique_ptr<TRV_SearchRule> again(factory.CreateRule(rule->GetRuleType()));
        ASSERT_NE(again, nullptr);
        ASSERT_EQ(widget->UpdateSearchRule(again.get()), 1);
        EXPECT_EQ(rules_test::ExportLines(*again), expected);
        EXPECT_EQ(ConfigText(*again), ConfigText(*rule));
    }
}
