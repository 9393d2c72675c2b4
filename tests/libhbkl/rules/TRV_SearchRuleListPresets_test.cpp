// The preset filters of the report views (TRV_SearchRuleList::InitEx).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libhbkl/CategoryTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

using cls_test::ClassXml;
using cls_test::GroupXml;

namespace {

// InitEx looks the plug-in up by this exact name, as the report text in the last test shows, so
// the fixture must register its classes under it.
constexpr const char* kPluginListPresets = "Default File Classification Plugin";

// One line per rule: its kind and settings.
std::string Describe(const TRV_SearchRule* rule)
{
    char text[TRV_SEARCH_TEXT_SIZE];
    // The id comes first so that a comparison also covers numbering, as in "1 SIZE GT 10 MBytes"
    // for the second rule of a list.
    std::string line = std::to_string(rule->GetRuleId()) + " " + rule->GetRuleName();
    switch (rule->GetRuleType()) {
    case TRV_RULE_TYPE_CATEGORY: {
        // The casts in this switch rely on the rule type alone, so each case must name only types
        // that its class implements.
        auto* c = static_cast<const TRV_SearchRuleClass*>(rule);
        line += std::string(" ") + c->GetModuleName() + " | " + c->GetGroupName() + " | " + c->GetClassName() +
                " | " + c->GetDisplayName() + " op " + std::to_string(c->GetOperator());
        break;
    }
    // The three time kinds share one class; the keyword already at the start of the line tells
    // them apart.
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME: {
        auto* t = static_cast<const TRV_SearchRuleTime*>(rule);
        snprintf(text, sizeof(text), " %s %u %s", TRV_SearchRule::GetOpDescriptorEx(t->GetOperator()), t->GetTime1(),
                 TRV_SearchRuleTime::GetUnitsName(t->GetUnits()));
        line += text;
        break;
    }
    case TRV_RULE_TYPE_SIZE: {
        auto* s = static_cast<const TRV_SearchRuleSize*>(rule);
        // The size is cast to match %llu, since the width behind a 64-bit typedef differs between
        // platforms.
        snprintf(text, sizeof(text), " %s %llu %s", TRV_SearchRule::GetOpDescriptorEx(s->GetOperator()),
                 static_cast<unsigned long long>(s->GetSize1()), TRV_SearchRuleSize::GetUnitsName(s->GetUnits()));
        line += text;
        break;
    }
    case TRV_RULE_TYPE_FLENGTH: {
        auto* l = static_cast<const TRV_SearchRuleLength*>(rule);
        snprintf(text, sizeof(text), " %s %u", TRV_SearchRule::GetOpDescriptorEx(l->GetOperator()), l->GetLength1());
        line += text;
        break;
    }
    // Other kinds yield just the id and keyword, so an unexpected rule appears as a mismatch in
    // the expected lines.
    default:
        break;
    }
    return line;
}

// Keeps list order, so comparing the vectors checks the sequence of rules as well as their
// settings.
std::vector<std::string> Describe(const TRV_SearchRuleList& list)
{
    std::vector<std::string> lines;
    for (auto* node = list.GetRuleList()->GetHead(); node; node = node->m_Next)
        lines.push_back(Describe(node->m_Item));
    return lines;
}

// Registers a plug-in with five groups before each test, which lets the category presets 1 to 5
// resolve their group.
class SearchRuleListPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string body;
        // The first strings are the group names the presets ask for, not the preset titles: "Video
        // and Movie Files" selects the group "Movies, Clips and Video Files". Changing one here
        // makes that preset's category impossible to find.
        std::vector<std::pair<const char*, const char*>> groups = {
            {"Documents, Books and Help Files", "PDF DOC"},
            {"Archive, Backup and Disk Image Files", "ZIP ISO"},
            {"Images, Pictures and Graphic Files", "JPG PNG"},
            {"Music and Audio Files", "MP3 FLAC"},
            {"Movies, Clips and Video Files", "MP4 MKV"},
        };
        for (const auto& [group, extensions] : groups) {
            // Each group gets a single class named after it, and the group refers to the class by
            // that name. The extensions are separated by a space, so "MP3 FLAC" covers two.
            std::string cls = std::string(group) + " class";
            body += ClassXml(cls, std::string("<extension>") + extensions + "</extension>");
            body += GroupXml(group, {cls});
        }
        m_Plugins.Register(kPluginListPresets, body);
    }

    int InitEx(TRV_SearchRuleList& list, uint32_t preset, char* title, uint32_t size)
    {
        // Returns 1 on success and 0 on failure; the two null arguments are the same for every
        // preset.
        return list.InitEx(m_Plugins.Product(), m_Plugins.User(), nullptr, nullptr, preset, title, size);
    }

    category_test::UserPlugins m_Plugins;
};

std::string Category(const char* name)
{
    // The class name is empty because a preset selects a whole group, which leaves two spaces
    // between the bars, and the display name repeats the group name.
    return std::string("0 CATEGORY ") + kPluginListPresets + " | " + name + " |  | " + name + " op 0";
}

}  // namespace

TEST_F(SearchRuleListPresets, EveryPreset)
{
    struct Case {
        const char* Title;
        std::vector<std::string> Rules;
    };
    // The position in this array is the preset number, so a row inserted in the middle shifts all
    // that follow. Other tests use the numbers directly: 4 is audio, 9 is modified this week, 18
    // is long names and 19 is large old files by creation date.
    const Case cases[] = {
        {"All Types of Files", {}},
        {"Documents, Presentations and Help Files", {Category("Documents, Books and Help Files")}},
        {"Archives, Backup and Disk Image Files", {Category("Archive, Backup and Disk Image Files")}},
        {"Images, Graphics and Picture Files", {Category("Images, Pictures and Graphic Files")}},
        {"Music, Sound and Audio Files", {Category("Music and Audio Files")}},
        {"Video and Movie Files", {Category("Movies, Clips and Video Files")}},
        {"Files Created During This Week", {"0 CTIME LE 7 Day"}},
        {"Files Created During This Month", {"0 CTIME LE 30 Day"}},
        {"Files Created During This Year", {"0 CTIME LE 365 Day"}},
        {"Files Modified During This Week", {"0 MTIME LE 7 Day"}},
        {"Files Modified During This Month", {"0 MTIME LE 30 Day"}},
        {"Files Modified During This Year", {"0 MTIME LE 365 Day"}},
        {"Files Last Accessed More Than 1 Year Ago", {"0 ATIME GT 1 Year"}},
        {"Files Last Accessed More Than 3 Years Ago", {"0 ATIME GT 3 Year"}},
        {"Files Last Accessed More Than 5 Years Ago", {"0 ATIME GT 5 Year"}},
        {"Files Created Today", {"0 CTIME EQ 0 Day"}},
        {"Files Modified Today", {"0 MTIME EQ 0 Day"}},
        {"Files Last Accessed Today", {"0 ATIME EQ 0 Day"}},
        {"Files With Long File Names", {"0 FLENGTH GT 260"}},
        {"Large Files Created Long Time Ago", {"0 CTIME GT 3 Year", "1 SIZE GT 10 MBytes"}},
        {"Large Files Modified Long Time Ago", {"0 MTIME GT 3 Year", "1 SIZE GT 10 MBytes"}},
        {"Large Files Accessed Long Time Ago", {"0 ATIME GT 3 Year", "1 SIZE GT 10 MBytes"}},
    };
    // Keeps the loop's fixed bound of 22 inside the array.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), 22u);
    for (uint32_t preset = 0; preset < 22; ++preset) {
        SCOPED_TRACE(preset);
        // A new list per preset, because InitEx appends and the expected ids start at 0.
        TRV_SearchRuleList list;
        char title[TRV_MAX_NAME] = "untouched";
        ASSERT_EQ(InitEx(list, preset, title, sizeof(title)), 1);
        EXPECT_STREQ(title, cases[preset].Title);
        EXPECT_EQ(Describe(list), cases[preset].Rules);
        EXPECT_EQ(list.GetRuleLogic(), TRV_RULE_LOGIC_AND);
    }
}

TEST_F(SearchRuleListPresets, PresetFiltersSelectTheirFiles)
{
    {
        // An empty AND list lets every file through.
        TRV_SearchRuleList list;
        char title[TRV_MAX_NAME];
        ASSERT_EQ(InitEx(list, 0, title, sizeof(title)), 1);
        EXPECT_TRUE(rules_test::Matches(list, "/d/anything.bin"));
    }
    {
        TRV_SearchRuleList list;
        char title[TRV_MAX_NAME];
        ASSERT_EQ(InitEx(list, 4, title, sizeof(title)), 1);
        EXPECT_TRUE(rules_test::Matches(list, "/d/song.mp3"));
        EXPECT_FALSE(rules_test::Matches(list, "/d/paper.pdf"));
    }
    {
        // Only full paths longer than 260 characters.
        TRV_SearchRuleList list;
        char title[TRV_MAX_NAME];
        ASSERT_EQ(InitEx(list, 18, title, sizeof(title)), 1);
        // The directory part is 252 characters: 250 letters and two slashes. A name of 8
        // characters makes a path of exactly 260, which GT refuses, and one of 9 makes 261, which
        // matches.
        std::string dir = "/" + std::string(250, 'd') + "/";
        EXPECT_FALSE(rules_test::Matches(list, dir + std::string(260 - dir.size(), 'f')));
        EXPECT_TRUE(rules_test::Matches(list, dir + std::string(261 - dir.size(), 'f')));
    }
    {
        // Created more than 3 years ago and larger than 10 megabytes.
        TRV_SearchRuleList list;
        char title[TRV_MAX_NAME];
        ASSERT_EQ(InitEx(list, 19, title, sizeof(title)), 1);
        // One day in 100-nanosecond ticks: 86400 seconds times 10,000,000.
        const uint64_t day = 864000000000ull;
        uint64_t now = TRV_GetAbsTime();
        struct Case {
            uint64_t AgeDays;
            uint64_t Size;
            bool Match;
        };
        // The first case passes both rules, with 1460 days and 20 megabytes. The second fails only
        // on size and the third only on age, so each rule is shown to be able to reject a file
        // alone.
        const Case cases[] = {{4 * 365, 20u << 20, true}, {4 * 365, 1u << 20, false}, {100, 20u << 20, false}};
        for (const Case& c : cases) {
            auto task = rules_test::MakeTask("/d/old.bin");
            // Only the creation date is old; the other two are current, so a rule reading the
            // wrong date would not match.
            task->SetFileDate(now - c.AgeDays * day, now, now);
            task->SetSize(c.Size);
            auto outcome = rules_test::Evaluate(list, task.get());
            ASSERT_EQ(outcome.Returned, 1);
            EXPECT_EQ(outcome.Result.State == TRV_SEARCH_STATE_MATCH, c.Match) << c.AgeDays << " " << c.Size;
        }
    }
}

TEST_F(SearchRuleListPresets, TitleBufferAndPresetsOutOfRange)
{
    TRV_SearchRuleList list;
    // Eight bytes leave room for seven characters and the terminator, so "Files Created During
    // This Week" is cut to "Files C" and the call still succeeds.
    char small[8];
    ASSERT_EQ(InitEx(list, 6, small, sizeof(small)), 1);
    EXPECT_STREQ(small, "Files C");

    char title[TRV_MAX_NAME] = "untouched";
    // 22 is the first number past the last preset. An unknown preset counts as success but writes
    // no title and adds no rule, so a caller cannot detect it from the return value.
    for (uint32_t preset : {22u, 1000u}) {
        TRV_SearchRuleList other;
        ASSERT_EQ(InitEx(other, preset, title, sizeof(title)), 1);
        EXPECT_STREQ(title, "untouched");
        EXPECT_EQ(other.GetRuleCount(), 0u);
    }
    // No title buffer at all.
    TRV_SearchRuleList untitled;
    // The title is optional: with a null buffer of size 0 the preset still adds its rule.
    EXPECT_EQ(InitEx(untitled, 9, nullptr, 0), 1);
    EXPECT_EQ(untitled.GetRuleCount(), 1u);
}

TEST_F(SearchRuleListPresets, PresetsAppendToWhatIsThere)
{
    TRV_SearchRuleList list;
    // OR is set beforehand to show that InitEx leaves the list's logic alone; the AND seen after
    // other presets is the list's default.
    list.SetRuleLogic(TRV_RULE_LOGIC_OR);
    char title[TRV_MAX_NAME];
    ASSERT_EQ(InitEx(list, 9, title, sizeof(title)), 1);
    ASSERT_EQ(InitEx(list, 20, title, sizeof(title)), 1);
    EXPECT_STREQ(title, "Large Files Modified Long Time Ago");
    // Ids continue from the rules already present: the first call adds 0, the second adds 1 and 2.
    // The title buffer keeps only the text of the last call.
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"0 MTIME LE 7 Day", "1 MTIME GT 3 Year", "2 SIZE GT 10 MBytes"}));
    EXPECT_EQ(list.GetRuleLogic(), TRV_RULE_LOGIC_OR);
}

// Runs without the fixture, so no plug-in is registered and the category of preset 3 has nothing
// to resolve against.
TEST(SearchRuleListPresetsWithoutPlugIn, ACategoryThatCannotBeResolvedFailsInit)
{
    TRV_SearchRuleList list;
    char title[TRV_MAX_NAME];
    ReportCapture capture;
    EXPECT_EQ(list.InitEx(nullptr, nullptr, nullptr, nullptr, 3, title, sizeof(title)), 0);
    // The title is filled in even though the call fails, so a written title is no sign of success.
    EXPECT_STREQ(title, "Images, Graphics and Picture Files");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleClass::Init: Invalid plug-in name - Default File Classification Plugin"));
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::InitEx: cannot init search rules"));
    // The rule that was added stays.
    EXPECT_EQ(list.GetRuleCount(), 1u);
}
