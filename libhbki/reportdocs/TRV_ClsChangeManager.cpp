/*
 * Compares two classification reports by their totals and top-level groups and appends the
 * differences to a change report. Compare stores the report pointers, sets the running status and
 * starts the thread; ThreadFunc passes those pointers to DoCompare and publishes the outcome in
 * the status. The pointers are plain members, so Compare replaces them only after the thread of an
 * earlier run has been joined. DoCompare can also be called directly and then leaves the status
 * alone.
 */
#include "reportdocs/TRV_ClsChangeManager.h"

#include <cinttypes>
#include <cstring>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_ClsChange.h"
#include "reportdocs/TRV_ClsChangeReport.h"
#include "text/TRV_String.h"

namespace {

// 10 holds from construction until the first Compare; a run ends in 1 or 0 and does not go back to
// it.
constexpr uint32_t kClsIdle = 10;
constexpr uint32_t kClsRunning = 11;
constexpr uint32_t kClsCompleted = 1;
constexpr uint32_t kClsFailed = 0;

const char* const kClsRunningText = "Operation In Progress, Please Wait ...";

using GroupList = TRV_List<TRV_ClsResultsGroup*>;

const char* GroupName(const TRV_ClsResultsGroup* group)
{
    // A missing name becomes the empty string, so strcmp in FindGroup gets no null and nameless
    // groups of the two reports are paired with each other.
    const char* name = group ? group->GetGroupName() : nullptr;
    return name ? name : "";
}

// The first group of the list with exactly that name, or null.
const TRV_ClsResultsGroup* FindGroup(const GroupList* list, const char* name)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        if (node->m_Item && strcmp(GroupName(node->m_Item), name) == 0)
            return node->m_Item;
    return nullptr;
}

}  // namespace

TRV_ClsChangeManager::TRV_ClsChangeManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_ProcessStatus(kClsIdle)
{
    TRV_StrnCpy(m_StatusString, "Idle", sizeof(m_StatusString));
}

TRV_ClsChangeManager::~TRV_ClsChangeManager()
{
    // The thread works on this object's members and enters through the virtual ThreadFunc, so it
    // must end here, before the members go and the base destructors run.
    StopAll();
    Unlock(__FILE__);
}

void TRV_ClsChangeManager::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
}

int TRV_ClsChangeManager::Compare(TRV_ClsReport* first, TRV_ClsReport* second, TRV_ClsChangeReport* changeReport)
{
    if (m_ProcessStatus == kClsRunning) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsChangeManager::Compare: already running");
        return 0;
    }
    Unlock(__FILE__);  // joins the thread of an earlier run
    m_FirstReport = first;
    m_SecondReport = second;
    m_ChangeReport = changeReport;
    m_Canceled = 0;
    // Set before Lock, because the new thread may finish and store 1 or 0 before Lock returns;
    // setting 11 afterwards would hide that result and leave a poller waiting.
    m_ProcessStatus = kClsRunning;
    SetStatusString(kClsRunningText);
    uint32_t error = 0;
    if (!Lock("TRV_ClsChangeManager::Compare", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsChangeManager::Compare: cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        // No thread exists to end the run, so the running status has to be taken back here, or the
        // next Compare would be refused.
        m_ProcessStatus = kClsFailed;
        SetStatusString("Error");
        return 0;
    }
    return 1;
}

int TRV_ClsChangeManager::StopAll()
{
    if (m_ProcessStatus == kClsRunning)
        m_Canceled = 1;
    Unlock(__FILE__);
    return 1;
}

uint32_t TRV_ClsChangeManager::ThreadFunc()
{
    // The status is stored only after DoCompare has returned, so a poller that sees 1 or 0 finds
    // the change report filled.
    m_ProcessStatus = DoCompare(m_FirstReport, m_SecondReport, m_ChangeReport, nullptr) ? kClsCompleted : kClsFailed;
    return 1;
}

int TRV_ClsChangeManager::DoCompare(TRV_ClsReport* first, TRV_ClsReport* second, TRV_ClsChangeReport* changeReport,
                                    uint32_t* /*error*/)
{
    if (!first || !second || !changeReport)
        return 0;
    // This replaces the header and summary but not the change list: changes already in the report
    // stay, and the new ones follow them.
    changeReport->UpdateResults(first, second);
    if (first->GetTotalSpace() != second->GetTotalSpace())
        changeReport->AddChange(0, first->GetTotalSpace(), second->GetTotalSpace(), "%s", TRV_CLS_CHANGE_TOTAL);
    if (first->GetTotalFiles() != second->GetTotalFiles())
        changeReport->AddChange(1, first->GetTotalFiles(), second->GetTotalFiles(), "%s", TRV_CLS_CHANGE_TOTAL);

    const GroupList* firstGroups = first->GetResultsModule()->GetGroupList();
    const GroupList* secondGroups = second->GetResultsModule()->GetGroupList();
    for (auto* node = secondGroups->GetHead(); node; node = node->m_Next) {
        const TRV_ClsResultsGroup* group2 = node->m_Item;
        if (!group2)
            continue;
        const char* name = GroupName(group2);
        const TRV_ClsResultsGroup* group1 = FindGroup(firstGroups, name);
        if (!group1) {
            // The name is passed as an argument to "%s" and not as the format itself, since a
            // percent sign in a group name would be read as a conversion.
            changeReport->AddChange(0, 0, group2->GetTotalSize(), "%s", name);
            changeReport->AddChange(1, 0, group2->GetFileCount(), "%s", name);
            continue;
        }
        // Size and count are tested separately: a group going from 3 files with 900 bytes to 3
        // files with 1200 bytes yields the disk space change only.
        if (group1->GetTotalSize() != group2->GetTotalSize())
            changeReport->AddChange(0, group1->GetTotalSize(), group2->GetTotalSize(), "%s", name);
        if (group1->GetFileCount() != group2->GetFileCount())
            changeReport->AddChange(1, group1->GetFileCount(), group2->GetFileCount(), "%s", name);
    }
    // The pass above walks only the second report's groups and cannot notice a lost one. With
    // Music and Video first, then Video and Mail, it compares Video and adds Mail from 0; this
    // pass adds Music down to 0.
    for (auto* node = firstGroups->GetHead(); node; node = node->m_Next) {
        const TRV_ClsResultsGroup* group1 = node->m_Item;
        if (!group1 || FindGroup(secondGroups, GroupName(group1)))
            continue;
        changeReport->AddChange(0, group1->GetTotalSize(), 0, "%s", GroupName(group1));
        changeReport->AddChange(1, group1->GetFileCount(), 0, "%s", GroupName(group1));
    }
    return 1;
}
