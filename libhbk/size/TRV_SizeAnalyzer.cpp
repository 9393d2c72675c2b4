/*
 * Runs the size actions of an operation against the tree of a report. AnalyzeSizeReport takes the
 * actions in turn, EvaluateSizeActions turns an action's condition mode into tree nodes, and
 * FindDirectory maps a path to its node. The test itself is the node's EvaluateAction, which gets
 * the report as well. The return value separates "nothing to test" (1) from a failure (0), which
 * ends the run.
 */
#include "size/TRV_SizeAnalyzer.h"

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"

TRV_SizeAnalyzer::TRV_SizeAnalyzer()
{
    SetObjectValid(1);
}

TRV_SizeAnalyzer::TRV_SizeAnalyzer(const TRV_SizeAnalyzer& other) : TRV_Object(other)
{
    SetObjectValid(1);
}

TRV_SizeAnalyzer& TRV_SizeAnalyzer::operator=(const TRV_SizeAnalyzer& other)
{
    TRV_Object::operator=(other);
    return *this;
}

TRV_SizeAnalyzer::~TRV_SizeAnalyzer() = default;

int TRV_SizeAnalyzer::AnalyzeSizeReport(TRV_List<uint32_t>* inputDirs, TRV_SizeOperation* operation,
                                        TRV_SizeReport* report)
{
    if (!operation || !report)
        return 0;
    for (auto* node = operation->GetActionList()->GetHead(); node; node = node->m_Next) {
        // An empty list node is passed over. A failure leaves the later actions untested, and
        // nothing done for the earlier ones is undone here.
        if (node->m_Item && !EvaluateSizeActions(inputDirs, node->m_Item, report))
            return 0;
    }
    return 1;
}

int TRV_SizeAnalyzer::EvaluateSizeActions(TRV_List<uint32_t>* inputDirs, const TRV_SizeAction* action,
                                          TRV_SizeReport* report)
{
    switch (action->GetCondMode()) {
    case TRV_SIZE_COND_EACH_INPUT:
        // A null input list acts like an empty one, so the action succeeds without a test.
        for (auto* input = inputDirs ? inputDirs->GetHead() : nullptr; input; input = input->m_Next) {
            TRV_SizeTree* directory = FindDirectory(report, input->m_Name);
            if (directory && !directory->EvaluateAction(action, report))
                return 0;
        }
        return 1;
    case TRV_SIZE_COND_EACH_UNDER: {
        TRV_SizeTree* parent = FindDirectory(report, action->GetCondDir());
        // A condition directory outside the analysed tree is no error; returning 0 here would also
        // stop all later actions.
        if (!parent)
            return 1;
        for (tagTRV_SIZE_LIST_ITEM* item = parent->GetItemList(); item; item = item->Next) {
            // Entries without a subtree are files and are skipped. This loop does not descend: for
            // "/data" it tests "/data/a" but not "/data/a/b".
            if (item->SubTree && !item->SubTree->EvaluateAction(action, report))
                return 0;
        }
        return 1;
    }
    case TRV_SIZE_COND_DIRECTORY: {
        TRV_SizeTree* directory = FindDirectory(report, action->GetCondDir());
        return directory ? directory->EvaluateAction(action, report) : 1;
    }
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeAnalyzer::EvaluateSizeActions: invalid condition mode - %" PRId32,
                   static_cast<int32_t>(action->GetCondMode()));
        return 0;
    }
}

TRV_SizeTree* TRV_SizeAnalyzer::FindDirectory(TRV_SizeReport* report, const char* path)
{
    char normalized[TRV_MAX_PATH];
    // A null path or one that cannot be normalised gives null, just like a path the tree lacks, so
    // callers skip it too.
    if (!path || !TRV_NormalizePath(path, normalized, sizeof(normalized), 1))
        return nullptr;
    TRV_SizeTree* node = nullptr;
    if (!report->GetSizeTree()->GetDirectory(normalized, &node))
        return nullptr;
    return node;
}
