#include "dup/TRV_DupAnalyzer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "dup/TRV_DupManager.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "settings/TRV_DupOperation.h"
#include "settings/actions/TRV_DupAction.h"
#include "settings/actions/TRV_DupActionList.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& content, int hoursOld)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursOld));
}

void AddExtensionRule(TRV_SearchRuleList* list, const char* extensions)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list->AddRule(&factory, "EXTENSION", &rule), 1);
    static_cast<TRV_SearchRuleExt*>(rule)->SetExtData(extensions);
    static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions();
}

class DupAnalyzerTest : public ::testing::Test {
protected:
    DupAnalyzerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params)
    {
        // Set "doc": data2/x.txt (oldest), data/y.txt, z.dat; set "pic":
        // p/a.bin (newest), q/b.bin.
        Write(m_Dir / "data2/x.txt", "document", 30);
        Write(m_Dir / "data/y.txt", "document", 20);
        Write(m_Dir / "z.dat", "document", 10);
        Write(m_Dir / "p/a.bin", "picture!!", 1);
        Write(m_Dir / "q/b.bin", "picture!!", 5);
    }

    void Search(TRV_DupManager* manager)
    {
        TRV_DupOperation operation(&m_User);
        operation.GetExcludeDirs()->Clear();
        TRV_List<uint32_t> dirs;
        dirs.AddItemToTail(0u, m_Dir.Path().c_str());
        ASSERT_EQ(manager->Init(&operation, {&dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager->StartProcess(), 1);
        ASSERT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        ASSERT_EQ(manager->StopProcess(0), 1);
        ASSERT_EQ(manager->GetDupReport()->GetSetCount(), 2u);
    }

    // Per set (by its size: "doc" 8 bytes, "pic" 9): action type, original
    // name and the selected names.
    std::string State(TRV_DupReport* report)
    {
        std::string out;
        for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
            TRV_DupSet* set = node->m_Item;
            out += set->GetFileSize() == 8 ? "doc" : "pic";
            out += " type=" + std::to_string(set->GetActionType()) + " orig=" +
                   (set->GetOriginalFile() ? set->GetOriginalFile()->GetName() : "-") + " sel=";
            for (auto* f = set->GetFileList()->GetHead(); f; f = f->m_Next) {
                if (f->m_Item->GetSelected())
                    out += std::string(f->m_Item->GetName()) + ",";
            }
            out += ";";
        }
        return out;
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
};

}  // namespace

TEST_F(DupAnalyzerTest, FirstMatchingActionIsApplied)
{
    struct ActionSpec {
        uint32_t OriginalMode;
        std::string Location;
        uint32_t SelectMode;
        const char* Extensions;  // select rule, or null
        uint32_t Type;
    };
    struct Case {
        const char* What;
        std::vector<ActionSpec> Actions;
        const char* Expected;  // with "doc" first (the larger set comes first)
    };
    const std::string data = m_Dir / "data";
    const Case cases[] = {
        {"no actions", {}, "doc type=-1 orig=x.txt sel=;pic type=-1 orig=b.bin sel=;"},
        {"rule-less action matches every set",
         {{TRV_DUP_ORIGINAL_NEWEST, "", 0, nullptr, 2}},
         "doc type=2 orig=z.dat sel=y.txt,x.txt,;pic type=2 orig=a.bin sel=b.bin,;"},
        {"only the first of two matching actions",
         {{TRV_DUP_ORIGINAL_OLDEST, "", 0, nullptr, 2}, {TRV_DUP_ORIGINAL_NEWEST, "", 0, nullptr, 6}},
         "doc type=2 orig=x.txt sel=y.txt,z.dat,;pic type=2 orig=b.bin sel=a.bin,;"},
        {"all files must match",
         {{TRV_DUP_ORIGINAL_OLDEST, "", TRV_DUP_SELECT_ALL, "txt", 2}},
         "doc type=-1 orig=x.txt sel=;pic type=-1 orig=b.bin sel=;"},
        {"any file may match",
         {{TRV_DUP_ORIGINAL_OLDEST, "", TRV_DUP_SELECT_ANY, "txt", 2}},
         "doc type=2 orig=x.txt sel=y.txt,z.dat,;pic type=-1 orig=b.bin sel=;"},
        {"original by location takes whole directory names",
         {{TRV_DUP_ORIGINAL_LOCATION, data, 0, nullptr, 2}},
         "doc type=2 orig=y.txt sel=x.txt,z.dat,;pic type=-1 orig=b.bin sel=;"},
        {"a location holding no file of the set",
         {{TRV_DUP_ORIGINAL_LOCATION, m_Dir / "nowhere", 0, nullptr, 2}},
         "doc type=-1 orig=x.txt sel=;pic type=-1 orig=b.bin sel=;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        Search(&manager);
        TRV_DupReport* report = manager.GetDupReport();
        // A selection made before is cleared for sets no action takes.
        for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next)
            node->m_Item->SelectAll();
        TRV_DupOperation operation(&m_User);
        for (const ActionSpec& spec : c.Actions) {
            TRV_DupAction* action = nullptr;
            ASSERT_EQ(operation.GetActionList()->AddAction(&action), 1);
            action->SetOriginalMode(spec.OriginalMode);
            action->SetOriginalLocation(spec.Location.c_str());
            action->SetSelectMode(spec.SelectMode);
            action->SetActionType(spec.Type);
            if (spec.Extensions)
                AddExtensionRule(action->GetSelectRules(), spec.Extensions);
        }
        TRV_DupAnalyzer analyzer(nullptr, &m_User, &m_Params);
        ASSERT_EQ(analyzer.AnalyzeDuplicates(&operation, report), 1);
        std::string expected = c.Expected;
        if (c.Actions.empty()) {
            // Without actions nothing is touched: the earlier selection stays.
            expected = "doc type=-1 orig=x.txt sel=y.txt,z.dat,;pic type=-1 orig=b.bin sel=a.bin,;";
        }
        // Sets come largest first: "doc" (24 bytes) before "pic" (18).
        std::string got = State(report);
        EXPECT_EQ(got, expected);
    }
}

TEST_F(DupAnalyzerTest, InvalidOriginalModeAndActionsThatCannotStart)
{
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    Search(&manager);
    TRV_DupOperation operation(&m_User);
    TRV_DupAction* action = nullptr;
    ASSERT_EQ(operation.GetActionList()->AddAction(&action), 1);
    action->SetOriginalMode(2);
    action->SetActionType(2);
    // Mode 2 without a location cannot be prepared: nothing changes.
    TRV_DupAnalyzer analyzer(nullptr, &m_User, &m_Params);
    const std::string before = State(manager.GetDupReport());
    EXPECT_EQ(analyzer.AnalyzeDuplicates(&operation, manager.GetDupReport()), 0);
    EXPECT_EQ(State(manager.GetDupReport()), before);
}
