/*
 * Classifies small reports in each supported mode and compares the categories with their file and
 * byte counts. AddFiles turns a list of file records into a report, Run starts the classification
 * on the classifier's thread and waits for it, and Categories copies the outcome into a map that
 * can be compared. DoClassify is the synchronous way in and adds to the categories already there,
 * whereas a threaded run starts afresh. Stop requests are tested with a rule placed in a rule
 * list, which lets the tests control when the walk is interrupted without relying on timing.
 */
#include "size/TRV_SizeClassifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "fs/TRV_Users.h"
#include "libhbk/SizeTestSupport.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/XmlTestSupport.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// Category name -> (files, bytes).
using Counts = std::map<std::string, std::pair<uint32_t, uint64_t>>;

// Copies the names and counts into a sorted map, so the comparison does not depend on the order of
// the hash and the copy stays usable after a later run replaces the categories.
Counts Categories(TRV_SizeClassifier& classifier)
{
    Counts counts;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash = classifier.GetCatHash();
    // FillItemArray writes into memory supplied by the caller, so the array is sized from the item
    // count first.
    std::vector<tagTRV_CLS_CATEGORY*> all(hash->GetItemCount());
    hash->FillItemArray(all.data(), static_cast<uint32_t>(all.size()));
    for (const tagTRV_CLS_CATEGORY* category : all)
        counts[category->Name] = {category->Files, category->Space};
    return counts;
}

// A local absolute time.
uint64_t At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute)
{
    tagTRV_DATE date {year, month, day, 0};
    tagTRV_TIME time {hour, minute, 0, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// Noon of today, moved by whole days.
uint64_t NoonPlusDays(int days)
{
    // Noon leaves room on both sides: a clock change of an hour between the two dates still leaves
    // the result on the intended day.
    tagTRV_DATE today {};
    TRV_GetCurrentDate(&today);
    tagTRV_TIME noon {12, 0, 0, 0};
    // One day is 86400 seconds of 10000000 units each, hence 864000000000. A negative count is
    // multiplied as a signed number and then converted; the unsigned addition wraps around, which
    // comes out as a subtraction.
    return TRV_MakeAbsTime(&today, &noon) + static_cast<uint64_t>(static_cast<int64_t>(days) * 864000000000ll);
}

struct File {
    std::string Dir;
    std::string Name;
    uint64_t Size;
    // An empty owner is counted under "Unknown" by the owner mode.
    std::string Owner;
    uint64_t Time;  // creation; modification one second, access two seconds later
    // A bit mask. By the attributes case below, 0x23 counts as ARCHIVE, HIDDEN and READONLY at
    // once, 0x20 as ARCHIVE, and 0x80 as NORMAL.
    uint32_t Attributes;
};

// Fills a report from the records. One task object is reused, so each field that differs between
// files is set again on every pass.
void AddFiles(TRV_SizeReport* report, const std::vector<File>& files)
{
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    // Owner id 0 is the unknown owner, as in a scanned report.
    report->GetUserList()->AddUser("Unknown", nullptr);
    for (const File& f : files) {
        FillFileTask(&task, f.Dir, f.Name, f.Size, f.Owner.c_str(), f.Time);
        task.SetAttributes(f.Attributes);
        ASSERT_EQ(report->AddFile(&operation, &task), 1) << f.Name;
    }
    // Local files are classified under this name in upper case, HOST-1. A file on a network path
    // goes under the server in its path instead.
    report->SetHostName("host-1");
}

constexpr uint64_t kGiB = 1073741824ull;

// Four files with fixed dates: a Friday, a Saturday and two Sundays.
std::vector<File> DatedFiles()
{
    // Together the files hold 1024 + 0 + 100 bytes and 1 GiB, the 1124 + kGiB used below. Three of
    // the times fall in hour 7; 07:59 stays there even for the access time, which is two seconds
    // later. The two spellings of the TXT extension share one category.
    return {
        {"/data/docs", "a.txt", 1024, "alice", At(2021, 3, 5, 7, 10), 0x23},
        {"/data/docs", "b.TXT", 0, "bob", At(2021, 3, 6, 13, 0), 0x20},
        {"/data", "big.iso", kGiB, "alice", At(2023, 1, 1, 7, 59), 0x80},
        {"/data", "noext", 100, "", At(2020, 3, 15, 7, 30), 0x20},
    };
}

// Four files dated relative to today.
std::vector<File> AgedFiles()
{
    // The sizes are powers of two, so a byte total tells which files are in it: 6 can only be
    // today's 2 plus tomorrow's 4.
    return {
        {"/data", "month.txt", 1, "alice", NoonPlusDays(-31), 0x20},
        {"/data", "today.txt", 2, "alice", NoonPlusDays(0), 0x20},
        {"/data", "tomorrow.txt", 4, "alice", NoonPlusDays(1), 0x20},
        {"/data", "old.txt", 8, "alice", NoonPlusDays(-4000), 0x20},
    };
}

// A long path and a network path.
std::vector<File> PlacedFiles()
{
    // The long part is the path, not the file name: 6 + 250 + 6 gives 262 characters for f.txt.
    // The expected categories show that the file-name length mode judges the whole path.
    return {
        {"/data/" + std::string(250, 'd'), "f.txt", 1, "alice", At(2021, 1, 1, 0, 0), 0x20},
        {"//srv1/pub", "g.txt", 2, "alice", At(2021, 1, 1, 0, 0), 0x20},
    };
}

// Names ending the walk's classification: a rule that asks the running
// classification to stop (as the owner's stop request would), and one that
// waits until the owner stops it.
class StopRule : public TRV_SearchRule {
public:
    // With an event, the rule reports that it was entered and then blocks. With null it requests
    // the stop itself.
    explicit StopRule(TRV_Event* entered) : TRV_SearchRule(90, "STOP"), m_Entered(entered) {}
    int ExportXml(uint32_t, TRV_XmlExporter*) const override { return 1; }
    // Never matches, and returns 1 so that the walk does not see an error. What ends the run is
    // the abort event alone.
    int DoProcess(TRV_FileTask*, TRV_Event* abortEvent, uint32_t, tagTRV_SEARCH_RESULT* result) const override
    {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (m_Entered) {
            m_Entered->Set();
            // Waits without a time limit, so a test that passes an event has to stop the
            // classifier or it will hang.
            abortEvent->Wait(TRV_INFINITE);
        } else {
            abortEvent->Set();
        }
        return 1;
    }
    void GetFileInfoFlags(uint32_t*) const override {}

private:
    // The event belongs to the test and must outlive the run, as the worker thread uses it.
    TRV_Event* m_Entered;
};

// Puts a stop rule into the list in the place of a rule made by the factory.
void AddStopRule(TRV_SearchRuleList* list, TRV_Event* entered)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* slot = nullptr;
    // The list creates an ordinary rule here, which provides a node and a valid rule id for the
    // stop rule to take over.
    ASSERT_EQ(list->AddRule(&factory, TRV_RULE_TYPE_MATCH, &slot, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1);
    auto* rule = new StopRule(entered);
    // The list is handed out as const, so the cast is needed to change what the node points to.
    auto* node = const_cast<TRV_List<TRV_SearchRule*>*>(list->GetRuleList())->GetListItem(slot->GetRuleId());
    // The replacement takes over the id and the parent, so that it stands in the list just as the
    // factory's rule did.
    rule->SetRuleId(slot->GetRuleId());
    rule->SetParent(list);
    node->m_Item = rule;
    // Comes last, because the id is still read from the old rule above and the node must no longer
    // point to it when it goes.
    slot->Destroy();
}

// Adds a rule list of the XML rules to the set under the name.
void AddRuleList(TRV_SearchRuleSet* set, const char* name, const std::string& xml)
{
    // An ASSERT macro returns from this helper and not from the calling test, so after a failure
    // here the test goes on and reports its own mismatches as well.
    TRV_SearchRuleFactory factory(nullptr, 1);
    test_support::ParsedXml doc(xml);
    ASSERT_TRUE(doc.Parsed());
    TRV_SearchRuleList* list = nullptr;
    // The set creates the named list and the import then fills it in place. The name becomes the
    // category name in the rules mode.
    ASSERT_EQ(set->AddRuleList(name, &list), 1);
    ASSERT_EQ(list->ImportXml(doc.Root(), &factory), 1);
}

std::string DefaultPluginFile()
{
    return std::string(HBK_TEST_DATA_DIR) + "/../../data/plugins/Default File Classification Plugin.qly";
}

class SizeClassifierTest : public ::testing::Test {
protected:
    // Classifies the whole tree of the report on the classifier's thread.
    uint32_t Run(TRV_SizeClassifier& classifier, TRV_SizeReport& report, uint32_t mode, int filteredOnly = 0,
                 TRV_SearchRuleList* rules = nullptr)
    {
        // ClassifySizeTree returns once the work has been started, so the categories may be read
        // only after Wait. EXPECT is used because ASSERT cannot appear in a function that returns
        // a value.
        EXPECT_EQ(classifier.ClassifySizeTree(&report, report.GetSizeTree(), mode, filteredOnly, rules), 1);
        classifier.Wait(TRV_INFINITE);
        return classifier.GetProcessStatus();
    }

    // m_User is built from pointers to the two members above it and therefore has to stay last.
    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
};

}  // namespace

// Every mode over a small tree: its categories with their files and bytes.
TEST_F(SizeClassifierTest, ModesNameAndCountTheirCategories)
{
    struct Case {
        const char* Title;
        // A function and not a ready list, so that dates relative to today are worked out when the
        // row runs.
        std::function<std::vector<File>()> Files;
        uint32_t Mode;
        // Applied after Init and before the run, to set options on the classifier or the report
        // for this row alone.
        std::function<void(TRV_SizeClassifier&, TRV_SizeReport&)> Setup;
        Counts Expected;
    };
    auto none = [](TRV_SizeClassifier&, TRV_SizeReport&) {};
    auto shortNames = [](TRV_SizeClassifier& c, TRV_SizeReport&) { c.SetBuildShortNames(1); };
    const Case cases[] = {
        {"extension", DatedFiles, TRV_SCLS_EXTENSION, none,
         {{"TXT Files", {2, 1024}}, {"ISO Files", {1, kGiB}}, {"NOEXT Files", {1, 100}}}},
        {"size", DatedFiles, TRV_SCLS_SIZE, none,
         {{"Small Files (1 KB ... 100 KB)", {1, 1024}},
          {"Zero-Length Files", {1, 0}},
          {"Huge Files (More Than 1 GB)", {1, kGiB}},
          {"Tiny Files (1 Byte ... 1 KB)", {1, 100}}}},
        {"owners recorded", DatedFiles, TRV_SCLS_USER,
         [](TRV_SizeClassifier&, TRV_SizeReport& r) { r.SetShowUsers(1); },
         {{"alice", {2, 1024 + kGiB}}, {"bob", {1, 0}}, {"Unknown", {1, 100}}}},
        {"owners not recorded", DatedFiles, TRV_SCLS_USER, none, {{"Unknown", {4, 1124 + kGiB}}}},
        {"groups of files that are gone", DatedFiles, TRV_SCLS_GROUP, none, {{"Unknown", {4, 1124 + kGiB}}}},
        {"user domains of files that are gone", DatedFiles, TRV_SCLS_USER_DOMAIN, none,
         {{"Unknown", {4, 1124 + kGiB}}}},
        {"month", DatedFiles, TRV_SCLS_MDATE, none,
         {{"Last Modified Mar-2021", {2, 1024}},
          {"Last Modified Jan-2023", {1, kGiB}},
          {"Last Modified Mar-2020", {1, 100}}}},
        {"month, short names", DatedFiles, TRV_SCLS_CDATE, shortNames,
         {{"Mar-2021", {2, 1024}}, {"Jan-2023", {1, kGiB}}, {"Mar-2020", {1, 100}}}},
        {"year", DatedFiles, TRV_SCLS_MYEAR, none,
         {{"Last Modified 2021", {2, 1024}}, {"Last Modified 2023", {1, kGiB}}, {"Last Modified 2020", {1, 100}}}},
        {"year from a minimum on", DatedFiles, TRV_SCLS_AYEAR,
         [](TRV_SizeClassifier& c, TRV_SizeReport&) { c.SetMinYear(2021); },
         {{"Last Accessed 2021", {2, 1024}}, {"Last Accessed 2023", {1, kGiB}}}},
        {"year up to a maximum", DatedFiles, TRV_SCLS_CYEAR,
         [](TRV_SizeClassifier& c, TRV_SizeReport&) {
             // big.iso was created in 2023, past the maximum, so it lands in no category and the
             // row expects three of the four files.
             c.SetMaxYear(2021);
             c.SetBuildShortNames(1);
         },
         {{"2021", {2, 1024}}, {"2020", {1, 100}}}},
        {"year, pre-built", DatedFiles, TRV_SCLS_MYEAR,
         [](TRV_SizeClassifier& c, TRV_SizeReport&) {
             // The years 2019 to 2021 are created before the files are counted. 2019 therefore
             // appears with no files, while big.iso from 2023 still gets no category.
             c.SetMinYear(2019);
             c.SetMaxYear(2021);
             c.SetPreBuildCategories(1);
         },
         {{"Last Modified 2019", {0, 0}}, {"Last Modified 2020", {1, 100}}, {"Last Modified 2021", {2, 1024}}}},
        {"hour", DatedFiles, TRV_SCLS_MHOUR, none,
         {{"Last Modified From 07:00 To 07:59", {3, 1124 + kGiB}}, {"Last Modified From 13:00 To 13:59", {1, 0}}}},
        {"hour, short names", DatedFiles, TRV_SCLS_AHOUR, shortNames, {{"07", {3, 1124 + kGiB}}, {"13", {1, 0}}}},
        {"week day", DatedFiles, TRV_SCLS_MWDAY, none,
         {{"Last Modified On Friday", {1, 1024}},
          {"Last Modified On Saturday", {1, 0}},
          {"Last Modified On Sunday", {2, 100 + kGiB}}}},
        {"week day, short names", DatedFiles, TRV_SCLS_CWDAY, shortNames,
         {{"Fri", {1, 1024}}, {"Sat", {1, 0}}, {"Sun", {2, 100 + kGiB}}}},
        {"attributes", DatedFiles, TRV_SCLS_ATTRIBUTES, none,
         {{"ARCHIVE", {3, 1124}}, {"HIDDEN", {1, 1024}}, {"READONLY", {1, 1024}}, {"NORMAL", {1, kGiB}}}},
        {"age band", AgedFiles, TRV_SCLS_MTIME, none,
         {{"Last Modified 1 - 3 Months Ago", {1, 1}},
          {"Last Modified Today", {1, 2}},
          {"Last Modified in the Future", {1, 4}},
          {"Last Modified More Than 10 Years Ago", {1, 8}}}},
        {"age band keeps its prefix with short names", AgedFiles, TRV_SCLS_CTIME, shortNames,
         {{"Created 1 - 3 Months Ago", {1, 1}},
          {"Created Today", {1, 2}},
          {"Created in the Future", {1, 4}},
          {"Created More Than 10 Years Ago", {1, 8}}}},
        {"file-name length", PlacedFiles, TRV_SCLS_LFN, none,
         {{"Long File Name", {1, 1}}, {"Normal File Name", {1, 2}}}},
        {"host", PlacedFiles, TRV_SCLS_HOST, none, {{"HOST-1", {1, 1}}, {"SRV1", {1, 2}}}},
        {"a mode without categories", DatedFiles, 17, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // A new report and classifier for every row keep options such as short names or year
        // limits from carrying over.
        TRV_SizeReport report(&m_Product, &m_User, &m_Params);
        AddFiles(&report, c.Files());
        TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(classifier.Init(), 1);
        c.Setup(classifier, report);
        ASSERT_EQ(Run(classifier, report, c.Mode), TRV_STATUS_COMPLETED);
        EXPECT_EQ(Categories(classifier), c.Expected);
        // The map would hide two categories with the same name, so the classifier's own count is
        // compared as well.
        EXPECT_EQ(classifier.GetCatCount(), c.Expected.size());
        EXPECT_EQ(classifier.GetClsMode(), c.Mode);
        EXPECT_EQ(classifier.GetProgress(), 100u);
        uint32_t files = report.GetSizeTree()->GetTotalFiles();
        // Counts the files walked, not the files placed: with a minimum year of 2021 the
        // categories hold three files while the total is still 4. The mode without categories
        // completes without counting a file.
        EXPECT_EQ(classifier.GetTotalFiles(), c.Mode == 17 ? 0u : files);
    }
}

// The extension category remembers the file that made it.
TEST_F(SizeClassifierTest, ExtensionCategoriesKeepTheirFirstFile)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_EXTENSION), TRV_STATUS_COMPLETED);
    tagTRV_CLS_CATEGORY* category = nullptr;
    ASSERT_EQ(classifier.GetCatHash()->GetItem("ISO Files", &category), 1);
    ASSERT_NE(category->IconName, nullptr);
    // The full path is kept, not just the file name.
    EXPECT_STREQ(category->IconName, "/data/big.iso");
    EXPECT_EQ(classifier.GetTotalSpace(), 1124 + kGiB);
}

// Days: 0 to the history days first, in that order, then older ages; a
// file dated tomorrow is 0 days old.
TEST_F(SizeClassifierTest, DaysStartWithTheHistory)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, AgedFiles());
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    EXPECT_EQ(classifier.GetHistoryDays(), 30u);
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_MDAYS), TRV_STATUS_COMPLETED);
    Counts counts = Categories(classifier);
    // Days 0 to 30 make 31 categories whether or not a file falls on them; the ages 31 and 4000
    // add one each.
    EXPECT_EQ(counts.size(), 31u + 2u);
    EXPECT_EQ(counts["0"], std::make_pair(2u, uint64_t{6}));
    // Present but empty, as day 30 belongs to the history and no file is that old.
    EXPECT_EQ(counts["30"], std::make_pair(0u, uint64_t{0}));
    EXPECT_EQ(counts["31"], std::make_pair(1u, uint64_t{1}));
    EXPECT_EQ(counts["4000"], std::make_pair(1u, uint64_t{8}));

    // An empty tree still gets the history.
    TRV_SizeReport empty(&m_Product, &m_User, &m_Params);
    classifier.SetHistoryDays(5);
    // The same classifier is used again. The 33 categories of the previous run are gone, and days
    // 0 to 5 give 6.
    ASSERT_EQ(Run(classifier, empty, TRV_SCLS_ADAYS), TRV_STATUS_COMPLETED);
    EXPECT_EQ(classifier.GetCatCount(), 6u);
}

// Pre-built hours and week days carry the names the files will use, so no
// empty look-alike stands beside them; week days keep the calendar order.
TEST_F(SizeClassifierTest, PreBuiltCategoriesAreTheOnesTheFilesFill)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    for (int shortNames : {0, 1}) {
        SCOPED_TRACE(shortNames);
        TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        // No years are involved here: hours and week days have a fixed number of categories, 24
        // and 7, so no limits have to be set.
        classifier.SetPreBuildCategories(1);
        classifier.SetBuildShortNames(shortNames);
        ASSERT_EQ(Run(classifier, report, TRV_SCLS_MHOUR), TRV_STATUS_COMPLETED);
        Counts hours = Categories(classifier);
        // If the names made beforehand differed from those made for the files, the files would add
        // categories and push the count past 24.
        EXPECT_EQ(hours.size(), 24u);
        EXPECT_EQ(hours[shortNames ? "07" : "Last Modified From 07:00 To 07:59"].first, 3u);

        ASSERT_EQ(Run(classifier, report, TRV_SCLS_MWDAY), TRV_STATUS_COMPLETED);
        std::vector<std::string> order;
        // The list is walked here and not the hash, because Categories sorts by name and would
        // lose the calendar order.
        for (auto* node = classifier.GetCatReport()->GetCatList()->GetHead(); node; node = node->m_Next)
            order.push_back(node->m_Item->Name);
        ASSERT_EQ(order.size(), 7u);
        EXPECT_EQ(order.front(), shortNames ? "Sun" : "Last Modified On Sunday");
        EXPECT_EQ(order.back(), shortNames ? "Sat" : "Last Modified On Saturday");
        // The two Sunday files are dated 1 January 2023 and 15 March 2020.
        EXPECT_EQ(Categories(classifier)[order.front()].first, 2u);
        EXPECT_EQ(classifier.GetCatReport()->GetTotalFiles(), 4u);
    }
}

// Filtered-only counts the files the last filter matched; every file is
// still processed.
TEST_F(SizeClassifierTest, FilteredOnlyCountsMatchedFiles)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    // Marks every file except a.txt as matched by the filter.
    MarkMatches(report.GetSizeTree(), [](const std::string& name) { return name != "a.txt"; });
    for (uint32_t mode : {TRV_SCLS_EXTENSION, TRV_SCLS_ATTRIBUTES}) {
        SCOPED_TRACE(mode);
        TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(Run(classifier, report, mode, 1), TRV_STATUS_COMPLETED);
        // Without a.txt, b.TXT is the one file left among the TXT files, with 0 bytes. HIDDEN was
        // set on a.txt alone, so that category is not created at all.
        Counts counts = Categories(classifier);
        if (mode == TRV_SCLS_EXTENSION)
            EXPECT_EQ(counts["TXT Files"], std::make_pair(1u, uint64_t{0}));
        else
            EXPECT_EQ(counts.count("HIDDEN"), 0u);
        // The unmatched file is missing from the categories but still counts as processed.
        EXPECT_EQ(classifier.GetTotalFiles(), 4u);
    }
}

// Custom rule lists: a file counts in every list it matches, else in
// "Other Files"; with no lists every file is "Other Files".
TEST_F(SizeClassifierTest, CustomRuleListsNameTheCategories)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    TRV_SearchRuleSet set(&m_User);
    {
        TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, &set);
        ASSERT_EQ(Run(classifier, report, TRV_SCLS_RULES), TRV_STATUS_COMPLETED);
        EXPECT_EQ(Categories(classifier), (Counts{{"Other Files", {4, 1124 + kGiB}}}));
    }
    // Matches a.txt and no other file. The list named "Also A" below matches it too, so that file
    // is counted in two categories.
    AddRuleList(&set, "Starts With A", "<rules logic='or'><name op='BW'>a</name></rules>");
    AddRuleList(&set, "Images", "<rules logic='or'><extension>iso</extension></rules>");
    AddRuleList(&set, "Also A", "<rules logic='or'><name op='BW'>a.</name></rules>");
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, &set);
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_RULES), TRV_STATUS_COMPLETED);
    // The category counts add up to 5 for 4 files, because a.txt is counted twice. "Other Files"
    // is left with b.TXT and noext, 0 + 100 bytes.
    EXPECT_EQ(Categories(classifier), (Counts{{"Starts With A", {1, 1024}},
                                              {"Also A", {1, 1024}},
                                              {"Images", {1, kGiB}},
                                              {"Other Files", {2, 100}}}));
    EXPECT_EQ(classifier.GetTotalFiles(), 4u);

    // The long-name and host modes take a rule list as their entry test.
    TRV_SearchRuleList* rules = nullptr;
    ASSERT_EQ(set.GetItem("Images", &rules), 1);
    // Here the list decides which files are classified and not what the categories are called.
    // Only big.iso passes, and it is counted under the host.
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_HOST, 0, rules), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{"HOST-1", {1, kGiB}}}));
}

// The file-type mode classifies with the registered default plug-in; without
// it the classification fails and says why.
TEST_F(SizeClassifierTest, FileTypesComeFromTheDefaultPlugin)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    {
        ReportCapture capture;
        TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        // No plug-in is registered with the user configuration yet, so the run fails by name
        // lookup and the progress stays at 0.
        EXPECT_EQ(Run(classifier, report, TRV_SCLS_PLUGIN), TRV_STATUS_FAILED);
        EXPECT_EQ(classifier.GetProgress(), 0u);
        EXPECT_TRUE(capture.Contains(
            "TRV_SizeClassifier::InitModule: Invalid plugin name - Default File Classification Plugin"));
    }
    TRV_ClsModuleInfo info;
    // The mode looks for the plug-in under this exact name, the one in the message above, so
    // registering the file under another name would not help.
    info.SetModuleName("Default File Classification Plugin");
    info.SetFileName(DefaultPluginFile().c_str());
    ASSERT_EQ(m_User.GetModuleList()->AddModule(&info), 1);
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_PLUGIN), TRV_STATUS_COMPLETED);
    Counts counts = Categories(classifier);
    // The extension is matched without regard to case: a.txt and b.TXT both count as text files.
    EXPECT_EQ(counts["Text Files"], std::make_pair(2u, uint64_t{1024}));
    EXPECT_EQ(counts["Disk Images"], std::make_pair(1u, kGiB));
    // A second run reuses the loaded plug-in.
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_PLUGIN), TRV_STATUS_COMPLETED);
    // Equal counts show that the second run started from empty categories and did not add to the
    // first.
    EXPECT_EQ(Categories(classifier), counts);
}

// Owners and groups of files that exist come from the system.
TEST_F(SizeClassifierTest, OwnersOfRealFilesComeFromTheSystem)
{
    TempDir dir;
    dir.WriteFile("mine.txt", "x");
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    // The file is on disk, but its owner is left empty in the report. The two sources thus give
    // different answers, and the test can tell which one was used.
    AddFiles(&report, {{dir.Path(), "mine.txt", 1, "", At(2021, 1, 1, 0, 0), 0x20}});
    char user[TRV_MAX_NAME];
    char group[TRV_MAX_NAME];
    // The expected names are read from the same file at run time, since they depend on the account
    // that runs the test.
    ASSERT_EQ(TRV_GetFileUser((dir / "mine.txt").c_str(), user, sizeof(user)), 1);
    ASSERT_EQ(TRV_GetFileGroup((dir / "mine.txt").c_str(), group, sizeof(group)), 1);

    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_USER), TRV_STATUS_COMPLETED);
    // Without fetching, the classifier relies on the report, which has no owner for this file.
    EXPECT_EQ(Categories(classifier), (Counts{{"Unknown", {1, 1}}}));
    classifier.SetFetchUserNames(1);
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_USER), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{user, {1, 1}}}));
    // The group is taken from the existing file. The same mode gave "Unknown" for files that are
    // gone.
    ASSERT_EQ(Run(classifier, report, TRV_SCLS_GROUP), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{group, {1, 1}}}));
}

// A stop request ends the walk at the end of the directory: canceled, the
// categories so far kept. StopProcess from the owner leaves it idle.
TEST_F(SizeClassifierTest, StopDuringARun)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    {
        TRV_SearchRuleList rules;
        // With no event to signal, the rule requests the stop at the first file it is asked about.
        AddStopRule(&rules, nullptr);
        TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(Run(classifier, report, TRV_SCLS_LFN, 0, &rules), TRV_STATUS_CANCELED);
        EXPECT_EQ(classifier.GetProgress(), 0u);
        // The first directory reached ("/data") had two files before the stop.
        EXPECT_EQ(classifier.GetTotalFiles(), 2u);
    }
    TRV_Event entered(1, 0);
    // The event and the rules are declared before the classifier, so they are destroyed after it
    // and remain valid for as long as its thread may use them.
    TRV_SearchRuleList rules;
    AddStopRule(&rules, &entered);
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(classifier.ClassifySizeTree(&report, report.GetSizeTree(), TRV_SCLS_HOST, 0, &rules), 1);
    // The rule holds the worker thread until a stop is requested, so the run cannot finish before
    // this check.
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_RUNNING);
    // From here on the worker is known to be inside the rule, so the stop arrives in the middle of
    // the walk and not before it.
    ASSERT_EQ(entered.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    // Sets the abort event that the rule is waiting on. The status ends as idle, whereas a stop
    // requested from inside the walk ended as canceled.
    EXPECT_EQ(classifier.StopProcess(), 1);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_IDLE);

    // A synchronous run afterwards is not taken for stopped.
    ASSERT_EQ(classifier.Init(), 1);
    EXPECT_EQ(classifier.DoClassify(&report, TRV_SCLS_SIZE, nullptr), 1);
    // All four size categories must be there. A stop still in force would end the walk after the
    // two files in /data, with two categories.
    EXPECT_EQ(classifier.GetCatCount(), 4u);
}

// DoClassify adds to the categories there; Init empties them. A copy has
// its own categories.
TEST_F(SizeClassifierTest, SynchronousRunsAndCopies)
{
    TRV_SizeReport report(&m_Product, &m_User, &m_Params);
    AddFiles(&report, DatedFiles());
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(classifier.Init(), 1);
    // Runs in the calling thread, so the result can be used at once without Wait.
    ASSERT_EQ(classifier.DoClassify(&report, TRV_SCLS_EXTENSION, nullptr), 1);
    ASSERT_EQ(classifier.DoClassify(&report, TRV_SCLS_EXTENSION, nullptr), 1);
    // One run gives 2 files with 1024 bytes, so the second run without Init in between doubles
    // both, and the total goes from 4 to 8.
    EXPECT_EQ(Categories(classifier)["TXT Files"], std::make_pair(4u, uint64_t{2048}));
    EXPECT_EQ(classifier.GetTotalFiles(), 8u);

    TRV_SizeClassifier copy(classifier);
    // Empties the original after the copy was made. The copy keeps its counts, so the two cannot
    // be sharing their categories.
    ASSERT_EQ(classifier.Init(), 1);
    EXPECT_EQ(classifier.GetCatCount(), 0u);
    EXPECT_EQ(Categories(copy)["TXT Files"], std::make_pair(4u, uint64_t{2048}));
    EXPECT_EQ(copy.GetProcessStatus(), TRV_STATUS_IDLE);
}
