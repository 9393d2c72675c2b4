#include "runners/TRV_HbkSearchRunner.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkReportTargets.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "search/TRV_SearchActionsCtrl.h"
#include "search/TRV_SearchEngine.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

constexpr uint32_t kActionPoll = 100;

// The "RULES" element of a parsed file: the document element itself or
// one of its children.
TRV_XmlElement* FindRules(TRV_XmlFile* file)
{
    TRV_XmlElement* rules = nullptr;
    if (file->GetElement("RULES", &rules))
        return rules;
    for (auto* node = file->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && node->m_Item->GetElement("RULES", &rules))
            return rules;
    }
    return nullptr;
}

}  // namespace

const TRV_HbkReportTexts TRV_HbkSearchRunner::kReportTexts = {
    "File Search",
    "\nSaving File Search Report ...\n",
    "\nFile Search Report Saved To:\n\n%s\n\n",
    TRV_SEARCH_MODE_DETAILED,
    TRV_HBK_REPORT_INPUT_LIST,
};

int TRV_HbkSearchRunner::ReadRuleSource(TRV_SearchOperation* operation)
{
    TRV_SearchRuleFactory factory(m_Tool->GetUserConfig(), 1);
    TRV_SearchRuleList* rules = operation->GetSearchRules();
    if (m_Tool->HasOption("rules")) {
        const std::string path = m_Tool->GetOption("rules", TRV_MAX_PATH);
        if (path.empty()) {
            printf("XML Rules file name is missing.\n");
            return 0;
        }
        TRV_XmlParser parser;
        TRV_XmlFile file;
        if (!parser.LoadXmlFile(path.c_str(), &file)) {
            printf("Error loading XML Rules file - %s\n", path.c_str());
            return 0;
        }
        TRV_XmlElement* element = FindRules(&file);
        if (!element) {
            printf("Error loading XML Rules file - %s\n", path.c_str());
            printf("Search rules are missing.\n");
            return 0;
        }
        if (!rules->ImportXml(element, &factory)) {
            printf("Error loading XML Rules file - %s\n", path.c_str());
            return 0;
        }
        return 1;
    }
    struct PatternOption {
        const char* Name;
        uint32_t Operator;
    };
    static constexpr PatternOption kPatterns[] = {
        {"search", TRV_RULE_OP_WILDCARD}, {"regex", TRV_RULE_OP_REGEX}, {"regex_file", TRV_RULE_OP_REGEX_FILE}};
    for (const PatternOption& option : kPatterns) {
        const std::string value = m_Tool->GetOption(option.Name, TRV_MAX_PATH);
        if (value.empty())
            continue;
        TRV_SearchRule* rule = nullptr;
        if (!rules->AddRule(&factory, "NAME", &rule) || !rule) {
            printf("Invalid command line.\n");
            return 0;
        }
        auto* name = static_cast<TRV_SearchRuleName*>(rule);
        name->SetOperator(option.Operator);
        if (!name->SetValue(value.c_str())) {
            printf("Invalid command line.\n");
            return 0;
        }
        return 1;
    }
    printf("Invalid command line.\nName what to search for with -search PATTERN, -regex EXPRESSION, -regex_file FILE "
           "or -rules FILE.\n");
    return 0;
}

int TRV_HbkSearchRunner::CmdSearch()
{
    TRV_SearchOperation operation(m_Tool->GetUserConfig());
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    operation.SetCommandName(kReportTexts.Word);
    if (!ReadRuleSource(&operation))
        return 0;
    return RunSearch(m_Tool->GetContext(), &operation);
}

int TRV_HbkSearchRunner::LoadSearchCommand(TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_SearchOperation>(
        m_Tool, command, "search", [&](TRV_SearchOperation* operation) { return RunSearch(context, operation); });
}

int TRV_HbkSearchRunner::RunSearch(TRV_HbkContext* context, TRV_SearchOperation* operation)
{
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        return ProcessSearch(context, operation, dirs, files, inputsMode);
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process);
}

int TRV_HbkSearchRunner::ApplyScanOptions(TRV_SearchOperation* operation)
{
    TRV_HbkRunFrame(m_Tool).ParseScanOptions(operation->GetProcessOptions(), 1);
    if (m_Tool->HasOption("show_users"))
        operation->AddSearchFlags(TRV_SEARCH_FLAG_USER_NAMES);
    return 1;
}

int TRV_HbkSearchRunner::ProcessSearch(TRV_HbkContext* context, TRV_SearchOperation* operation,
                                       TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
        return 0;
    ApplyScanOptions(operation);
    if (!operation->Init(m_Tool->GetConfig(), m_Tool->GetParams(), nullptr))
        return 0;
    auto engine = std::make_unique<TRV_SearchEngine>(m_Tool->GetConfig(), m_Tool->GetUserConfig(),
                                                     m_Tool->GetParams());
    engine->SetActionCtrl(&actionCtrl);
    if (!engine->Init(operation, dirs, files, inputsMode, nullptr))
        return 0;
    TRV_HbkRunFrame(m_Tool).ApplyFileDelay(engine->GetFileScanner());
    if (!engine->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    int result = frame.WaitForOperation(context, engine.get());

    TRV_SearchReport* report = engine->GetSearchReport();
    int suppress = 0;
    TRV_SearchOperation* settings = engine->GetSearchOperation();
    if (settings->GetTriggeredActions(report->GetLiveResultCount())) {
        TRV_SearchActionsCtrl actions(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams(),
                                      engine->GetActionCtrl());
        if (!actions.StartProcess() || !actions.ExecuteActions(engine.get(), nullptr)) {
            engine->SetProcessStatus(TRV_STATUS_FAILED);
            actions.StopAll();
            engine->SetActionCtrl(nullptr);
            return 0;
        }
        // Finished records beyond the list's limit are deleted: the active
        // count, not the completed one, tells when all are done.
        while (actions.GetActiveActions())
            TRV_Sleep(kActionPoll);
        actions.StopAll();
        suppress = 1;
    }
    if (!report->GetLiveResultCount())
        printf("No matching files found.\n");
    // A saved command's own report (its "report" element) is saved as the
    // command says, as for duplicates. A search without hits is a result
    // too: its report (no results) and database row are written like any
    // other.
    if (settings->GetSaveReport()) {
        if (!engine->SaveReport())
            result = 0;
        suppress = 1;
    } else {
        uint32_t saved = 0;
        if (!SaveReportFiles(report, TRV_HbkReportTargets::BatchInputName(m_Tool, dirs, files), &saved))
            result = 0;
        if (saved)
            suppress = 1;
    }
    if (m_Tool->HasOption("save_to_database")) {
        if (!SaveReportToDatabase(report))
            result = 0;
    } else if (!suppress && !m_Tool->HasOption("no_results")) {
        ShowSearchResults(report);
    }
    // Last, under the listing: the search counted every match, the report
    // kept only the limit.
    if (engine->IsResultLimitReached())
        printf("\n%" PRIu32 " of %" PRIu32 " results shown: the limit of search results is %" PRIu32 ".\n",
               report->GetLiveResultCount(), engine->GetResultCount(), engine->GetMaxSearchResult());
    engine->SetActionCtrl(nullptr);
    fflush(stdout);
    return result;
}

int TRV_HbkSearchRunner::ShowSearchResults(TRV_SearchReport* report)
{
    if (!report->GetLiveResultCount())
        return 1;
    printf("\nSearch Results:\n\n");
    printf("%14s  %s\n", "Size", "File");
    for (uint32_t i = 0; i < report->GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!report->GetResult(i, &r)) {
            printf("Cannot access search result - %ld\n", static_cast<long>(i));
            fflush(stdout);
            return 0;
        }
        if (!r->Name || r->ResultId == TRV_SEARCH_RESULT_DELETED)
            continue;
        char full[TRV_MAX_PATH * 2];
        char size[TRV_MAX_NAME];
        TRV_FormatSize(r->Size, size, sizeof(size));
        if (report->GetPathHash()->BuildFullName(r->DirId, r->Name, full, sizeof(full)))
            printf("%14s  %s\n", size, full);
        else
            printf("%14s  %s\n", size, r->Name);
    }
    fflush(stdout);
    return 1;
}

int TRV_HbkSearchRunner::SaveReportFiles(TRV_SearchReport* report, const std::string& batchInput, uint32_t* saved)
{
    return TRV_HbkReportOutput(m_Tool, kReportTexts).SaveReportFiles<TRV_SearchReporter>(report, batchInput, saved);
}

int TRV_HbkSearchRunner::SaveReportToDatabase(TRV_SearchReport* report)
{
    return TRV_HbkReportOutput(m_Tool, kReportTexts).SaveReportToDatabase<TRV_SearchReporter>(report);
}
