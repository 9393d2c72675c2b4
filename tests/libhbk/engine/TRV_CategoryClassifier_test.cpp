#include "engine/TRV_CategoryClassifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/ReportCapture.h"
#include "support/XmlTestSupport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint64_t kDay = 864000000000ull;

struct File {
    File(std::string dir, std::string name, uint64_t size, uint64_t time, uint32_t attributes = 0x20,
         std::string owner = "", int selected = 1)
        : Dir(std::move(dir)), Name(std::move(name)), Size(size), Time(time), Attributes(attributes),
          Owner(std::move(owner)), Selected(selected)
    {
    }
    std::string Dir;
    std::string Name;
    uint64_t Size;
    uint64_t Time;  // all three times
    uint32_t Attributes;
    std::string Owner;  // recorded owner; empty: none
    int Selected;
};

// The smallest classifier: its report is a vector of files. A file named
// "stop" asks the running classification to stop, as its owner would.
class VectorClassifier : public TRV_CategoryClassifier {
public:
    VectorClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* user, TRV_ConfigObj* params,
                     TRV_SearchRuleSet* rules = nullptr)
        : TRV_CategoryClassifier("TRV_VectorClassifier", config, user, params, rules)
    {
    }
    ~VectorClassifier() override { StopProcess(); }

    int Run(const std::vector<File>* files, uint32_t mode)
    {
        m_Files = files;
        return RunClassification(mode, static_cast<uint32_t>(files->size()));
    }
    int Start(const std::vector<File>* files, uint32_t mode)
    {
        ClearAll();
        m_Files = files;
        return StartThread(mode, static_cast<uint32_t>(files->size()));
    }

protected:
    int IsBound() const override { return m_Files != nullptr; }
    int WalkFiles() override
    {
        for (const File& f : *m_Files) {
            tagTRV_CAT_FILE file {};
            file.Name = f.Name.c_str();
            file.Size = f.Size;
            file.Attributes = f.Attributes;
            file.CreationTime = f.Time;
            file.ModificationTime = f.Time;
            file.LastAccessTime = f.Time;
            file.Selected = f.Selected;
            file.Item = &f;
            if (f.Name == "stop")
                GetStopEvent()->Set();
            if (!ClassifyFile(file) || GetStopEvent()->Wait(0) != TRV_WAIT_TIMEOUT)
                return 0;
        }
        return 1;
    }
    int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) override
    {
        return TRV_StrnCpy(buffer, static_cast<const File*>(file.Item)->Dir.c_str(), size);
    }
    const char* GetRecordedOwner(const tagTRV_CAT_FILE& file) override
    {
        const File* f = static_cast<const File*>(file.Item);
        return f->Owner.empty() ? nullptr : f->Owner.c_str();
    }
    int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) override
    {
        const File* f = static_cast<const File*>(file.Item);
        task->Reset(TRV_FILE_TASK_SCAN);
        task->SetDirName(f->Dir.c_str());
        task->SetFileName(f->Name.c_str());
        task->SetFullName((f->Dir + "/" + f->Name).c_str());
        task->ExtractFileExtension();
        task->SetSize(f->Size);
        task->SetAttributes(f->Attributes);
        task->SetFileDate(f->Time, f->Time, f->Time);
        return 1;
    }

private:
    const std::vector<File>* m_Files = nullptr;
};

using Counts = std::map<std::string, std::pair<uint32_t, uint64_t>>;

Counts Categories(TRV_CategoryClassifier& classifier)
{
    Counts counts;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash = classifier.GetCatHash();
    std::vector<tagTRV_CLS_CATEGORY*> all(hash->GetItemCount());
    TRV_CollectCategories(hash, all.data(), static_cast<uint32_t>(all.size()));
    for (const tagTRV_CLS_CATEGORY* category : all)
        counts[category->Name] = {category->Files, category->Space};
    return counts;
}

uint64_t NoonDaysAgo(int days)
{
    tagTRV_DATE today {};
    TRV_GetCurrentDate(&today);
    tagTRV_TIME noon {12, 0, 0, 0};
    return TRV_MakeAbsTime(&today, &noon) - static_cast<uint64_t>(static_cast<int64_t>(days) * static_cast<int64_t>(kDay));
}

uint64_t At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour)
{
    tagTRV_DATE date {year, month, day, 0};
    tagTRV_TIME time {hour, 30, 0, 0};
    return TRV_MakeAbsTime(&date, &time);
}

class CategoryClassifierTest : public ::testing::Test {
protected:
    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
};

}  // namespace

// Each mode's rule at the edges of its bands and limits.
TEST_F(CategoryClassifierTest, ModeRulesAtTheirEdges)
{
    const uint64_t t = At(2021, 3, 5, 7);  // a Friday
    auto sized = [t](std::vector<uint64_t> sizes) {
        std::vector<File> files;
        for (uint64_t size : sizes)
            files.push_back({"/data", "f" + std::to_string(size), size, t});
        return files;
    };
    auto aged = [](std::vector<int> days) {
        std::vector<File> files;
        for (int d : days)
            files.push_back({"/data", "a" + std::to_string(d), 1, NoonDaysAgo(d)});
        return files;
    };
    auto dated = [](std::vector<uint16_t> years) {
        std::vector<File> files;
        for (uint16_t y : years)
            files.push_back({"/data", "y" + std::to_string(y), 1, At(y, 6, 1, 12)});
        return files;
    };
    struct Case {
        const char* Title;
        std::vector<File> Files;
        uint32_t Mode;
        std::function<void(TRV_CategoryClassifier&)> Setup;
        Counts Expected;
    };
    auto none = [](TRV_CategoryClassifier&) {};
    // "/" + these + "x.txt": 258 characters of directory and name.
    const std::string dir258(258 - 1 - 5, 'd');
    const Case cases[] = {
        {"extension case and no extension",
         {{"/d", "a.gz", 1, t}, {"/d", "b.Gz", 2, t}, {"/d", "c.GZ", 4, t}, {"/d", "noext", 8, t}, {"/d", "dot.", 16, t}},
         TRV_CLS_MODE_EXTENSION, none, {{"GZ Files", {3, 7}}, {"NOEXT Files", {2, 24}}}},
        {"size band edges", sized({0, 1023, 1024, 102399, 102400, 10485759, 10485760, 104857599, 104857600,
                                   1073741823, 1073741824}),
         TRV_CLS_MODE_SIZE, none,
         {{"Zero-Length Files", {1, 0}},
          {"Tiny Files (1 Byte ... 1 KB)", {1, 1023}},
          {"Small Files (1 KB ... 100 KB)", {2, 1024 + 102399}},
          {"Medium-Sized Files (100 KB ... 10 MB)", {2, 102400 + 10485759}},
          {"Large Files (10 MB ... 100 MB)", {2, 10485760 + 104857599}},
          {"Very Large Files (100 MB ... 1 GB)", {2, 104857600 + 1073741823}},
          {"Huge Files (More Than 1 GB)", {1, 1073741824}}}},
        {"age band edges", aged({0, 1, 7, 8, 1825, 1826, 3650, 3651, -1}), TRV_CLS_MODE_MTIME, none,
         {{"Last Modified Today", {1, 1}},
          {"Last Modified Yesterday", {1, 1}},
          {"Last Modified 2 - 7 Days Ago", {1, 1}},
          {"Last Modified 8 - 14 Days Ago", {1, 1}},
          {"Last Modified 3 - 5 Years Ago", {1, 1}},
          {"Last Modified 5 - 10 Years Ago", {2, 2}},
          {"Last Modified More Than 10 Years Ago", {1, 1}},
          {"Last Modified in the Future", {1, 1}}}},
        {"days with history 0", aged({0, 400, -3}), TRV_CLS_MODE_CDAYS,
         [](TRV_CategoryClassifier& c) { c.SetHistoryDays(0); }, {{"0", {2, 2}}, {"400", {1, 1}}}},
        {"year range", dated({2009, 2010, 2012, 2013}), TRV_CLS_MODE_AYEAR,
         [](TRV_CategoryClassifier& c) {
             c.SetMinYear(2010);
             c.SetMaxYear(2012);
         },
         {{"Last Accessed 2010", {1, 1}}, {"Last Accessed 2012", {1, 1}}}},
        // An unset minimum leaves the lower side open.
        {"year maximum alone", dated({2009, 2013}), TRV_CLS_MODE_CYEAR,
         [](TRV_CategoryClassifier& c) { c.SetMaxYear(2012); }, {{"Created 2009", {1, 1}}}},
        {"year pre-built", dated({2011}), TRV_CLS_MODE_CYEAR,
         [](TRV_CategoryClassifier& c) {
             c.SetMinYear(2010);
             c.SetMaxYear(2012);
             c.SetPreBuildCategories(1);
             c.SetBuildShortNames(1);
         },
         {{"2010", {0, 0}}, {"2011", {1, 1}}, {"2012", {0, 0}}}},
        {"date", {{"/d", "m", 5, t}}, TRV_CLS_MODE_CDATE, none, {{"Created Mar-2021", {1, 5}}}},
        // Pre-built hours carry the names the files will use.
        {"hour, pre-built without short names", {{"/d", "h", 5, t}}, TRV_CLS_MODE_MHOUR,
         [](TRV_CategoryClassifier& c) { c.SetPreBuildCategories(1); },
         [] {
             Counts c;
             char name[64];
             for (int h = 0; h < 24; ++h) {
                 snprintf(name, sizeof(name), "Last Modified From %.2d:00 To %.2d:59", h, h);
                 c[name] = {0, 0};
             }
             c["Last Modified From 07:00 To 07:59"] = {1, 5};
             return c;
         }()},
        {"week day", {{"/d", "w", 5, t}}, TRV_CLS_MODE_AWDAY, none, {{"Last Accessed On Friday", {1, 5}}}},
        {"attributes", {{"/d", "hra", 5, t, 0x23}, {"/d", "none", 7, t, 0x40000}}, TRV_CLS_MODE_ATTRIBUTES, none,
         {{"ARCHIVE", {1, 5}}, {"HIDDEN", {1, 5}}, {"READONLY", {1, 5}}}},
        {"file name length", {{"/" + dir258, "x.txt", 1, t}, {"/" + dir258 + "d", "x.txt", 2, t}}, TRV_CLS_MODE_LFN,
         none, {{"Normal File Name", {1, 1}}, {"Long File Name", {1, 2}}}},
        {"top directory", {{"/srv/a/b/c", "f", 1, t}, {"/srv/a/b", "g", 2, t}, {"/srv", "h", 4, t}},
         TRV_CLS_MODE_DIRECTORY, none, {{"/srv/a", {2, 3}}, {"/srv", {1, 4}}}},
        {"owners", {{"/d", "o1", 1, t, 0x20, "alice"}, {"/d", "o2", 2, t}}, TRV_CLS_MODE_USER, none,
         {{"alice", {1, 1}}, {"Unknown", {1, 2}}}},
        {"filtered only", {{"/d", "in.txt", 1, t}, {"/d", "out.txt", 2, t, 0x20, "", 0}}, TRV_CLS_MODE_EXTENSION,
         none, {{"TXT Files", {1, 1}}}},
        {"a mode without a rule", sized({1, 2}), 30, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        VectorClassifier classifier(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(classifier.Init(), 1);
        c.Setup(classifier);
        ASSERT_EQ(classifier.Run(&c.Files, c.Mode), 1);
        EXPECT_EQ(Categories(classifier), c.Expected);
        // Every file is processed, counted or not.
        EXPECT_EQ(classifier.GetTotalFiles(), c.Files.size());
    }
}

// The extension category records the file that made it.
TEST_F(CategoryClassifierTest, FirstFileOfACategory)
{
    std::vector<File> files{{"/data/x", "one.TXT", 1, 0}, {"/data/y", "two.txt", 2, 0}};
    VectorClassifier classifier(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(classifier.Init(), 1);
    ASSERT_EQ(classifier.Run(&files, TRV_CLS_MODE_EXTENSION), 1);
    tagTRV_CLS_CATEGORY* category = nullptr;
    ASSERT_EQ(classifier.GetCatHash()->GetItem("TXT Files", &category), 1);
    EXPECT_STREQ(category->IconName, "/data/x/one.TXT");
    EXPECT_STREQ(classifier.GetCatReport()->GetClsModeDescription(), "File Extension");
}

// Custom rule lists name the categories; a list that cannot be prepared
// ends the run with the classifier's message.
TEST_F(CategoryClassifierTest, CustomRuleLists)
{
    TRV_SearchRuleSet set(&m_User);
    TRV_SearchRuleFactory factory(nullptr, 1);
    test_support::ParsedXml doc("<rules logic='or'><extension>txt</extension></rules>");
    ASSERT_TRUE(doc.Parsed());
    TRV_SearchRuleList* list = nullptr;
    ASSERT_EQ(set.AddRuleList("Texts", &list), 1);
    ASSERT_EQ(list->ImportXml(doc.Root(), &factory), 1);
    std::vector<File> files{{"/d", "a.txt", 1, 0}, {"/d", "b.bin", 2, 0}};
    VectorClassifier classifier(&m_Product, &m_User, &m_Params, &set);
    ASSERT_EQ(classifier.Init(), 1);
    ASSERT_EQ(classifier.Run(&files, TRV_CLS_MODE_RULES), 1);
    EXPECT_EQ(Categories(classifier), (Counts{{"Texts", {1, 1}}, {"Other Files", {1, 2}}}));
}

// On its own thread: running until done, then completed with progress 100;
// a stop request seen by the walk ends it as canceled.
TEST_F(CategoryClassifierTest, ThreadStatusAndStop)
{
    std::vector<File> files{{"/d", "a.txt", 1, 0}, {"/d", "b.txt", 2, 0}};
    VectorClassifier classifier(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_IDLE);
    ASSERT_EQ(classifier.Start(&files, TRV_CLS_MODE_EXTENSION), 1);
    classifier.Wait(TRV_INFINITE);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(classifier.GetProgress(), 100u);

    std::vector<File> stopping{{"/d", "a.txt", 1, 0}, {"/d", "stop", 2, 0}, {"/d", "c.txt", 4, 0}};
    ASSERT_EQ(classifier.Start(&stopping, TRV_CLS_MODE_EXTENSION), 1);
    classifier.Wait(TRV_INFINITE);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(classifier.GetProgress(), 0u);
    EXPECT_EQ(classifier.GetTotalFiles(), 2u);
    EXPECT_EQ(classifier.StopProcess(), 1);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_IDLE);

    // The file-type mode without the default plug-in fails and says why.
    ReportCapture capture;
    ASSERT_EQ(classifier.Start(&files, TRV_CLS_MODE_PLUGIN), 1);
    classifier.Wait(TRV_INFINITE);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_FAILED);
    EXPECT_TRUE(capture.Contains(
        "TRV_VectorClassifier::InitModule: Invalid plugin name - Default File Classification Plugin"));
}
