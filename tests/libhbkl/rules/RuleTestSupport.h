// Test helpers for the rule classes and their users: file tasks from paths,
// rule XML in and out (a rule list from its XML text), and one evaluation of
// a rule.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace rules_test {

// A scanned file (or, with TRV_FILE_TASK_DIR_ENTER, a directory) at path:
// full name, name, directory and extension set as the scanner sets them.
inline std::unique_ptr<TRV_FileTask> MakeTask(const std::string& path, uint32_t type = TRV_FILE_TASK_SCAN)
{
    auto task = std::make_unique<TRV_FileTask>(type);
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    task->SetFullName(path.c_str());
    task->SetDirName(dir.c_str());
    task->SetFileName(name.c_str());
    task->ExtractFileExtension();
    return task;
}

using Xml = test_support::ParsedXml;

// Fills the list from the rules of an XML text ("<rules logic=...>...");
// a text that does not parse or import fails the test.
inline void ImportRules(TRV_SearchRuleList* list, const std::string& xml)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    test_support::ParsedXml doc(xml);
    ASSERT_TRUE(doc.Parsed());
    ASSERT_EQ(list->ImportXml(doc.Root(), &factory), 1);
}

// The lines a rule exports at level 0, joined by "\n" (without the
// document's declaration and comment); "<failed>" when ExportXml gives 0.
inline std::string ExportLines(const TRV_SearchRule& rule)
{
    TRV_XmlExporter exporter("16.8.24");
    if (!rule.ExportXml(0, &exporter))
        return "<failed>";
    std::string text;
    for (const std::string& line : test_support::ExporterLines(exporter)) {
        if (!text.empty())
            text += "\n";
        text += line;
    }
    return text;
}

// One evaluation with fresh result record.
struct Outcome {
    int Returned;
    tagTRV_SEARCH_RESULT Result;
};

inline Outcome Evaluate(const TRV_SearchRule& rule, TRV_FileTask* task, uint32_t flags = 0x18)
{
    Outcome outcome{};
    outcome.Result.State = TRV_SEARCH_STATE_NO_MATCH;
    outcome.Result.Status = 10;
    outcome.Returned = rule.DoProcess(task, nullptr, flags, &outcome.Result);
    return outcome;
}

inline bool Matches(const TRV_SearchRule& rule, const std::string& path)
{
    auto task = MakeTask(path);
    Outcome outcome = Evaluate(rule, task.get());
    return outcome.Returned == 1 && outcome.Result.State == TRV_SEARCH_STATE_MATCH;
}

}  // namespace rules_test
