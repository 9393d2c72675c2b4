#include "dup/TRV_DupAnalyzer.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_HbkPathHash.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_DupOperation.h"
#include "settings/actions/TRV_DupAction.h"
#include "settings/actions/TRV_DupActionList.h"

namespace {

// 1 when path is the directory itself or lies below it.
bool IsInside(const std::string& path, const std::string& directory)
{
    if (directory.empty())
        return false;
    if (directory == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, directory.size(), directory) == 0 &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

std::string Normalized(const char* path)
{
    char buffer[TRV_MAX_PATH];
    if (!path || !TRV_NormalizePath(path, buffer, sizeof(buffer), 0))
        return "";
    return buffer;
}

}  // namespace

TRV_DupAnalyzer::TRV_DupAnalyzer(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    SetObjectValid(1);
}

TRV_DupAnalyzer::~TRV_DupAnalyzer() = default;

int TRV_DupAnalyzer::AnalyzeDuplicates(TRV_DupOperation* operation, TRV_DupReport* report)
{
    if (!operation || !report)
        return 0;
    TRV_DupActionList* actions = operation->GetActionList();
    if (!report->GetSetCount() || !actions->Count())
        return 1;
    for (auto* node = actions->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init(m_Config, m_Profile))
            return 0;
    }
    const TRV_HbkPathHash* paths = report->GetPathHash();
    for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        set->UnselectAll();
        for (auto* action = actions->GetHead(); action; action = action->m_Next) {
            TRV_DupFile* original = nullptr;
            if (ActionMatchSet(paths, action->m_Item, set, &original)) {
                ApplyActionToSet(action->m_Item, set, original);
                break;
            }
        }
    }
    return 1;
}

int TRV_DupAnalyzer::ActionMatchSet(const TRV_HbkPathHash* paths, TRV_DupAction* action, TRV_DupSet* set,
                                    TRV_DupFile** original)
{
    if (!MatchOriginal(paths, action, set, original))
        return 0;
    if (!action->GetSelectRules()->GetRuleCount())
        return 1;
    const uint32_t mode = action->GetSelectMode();
    for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
        const int match = MatchFile(paths, action, node->m_Item);
        if (mode == TRV_DUP_SELECT_ALL && !match)
            return 0;
        if (mode == TRV_DUP_SELECT_ANY && match)
            return 1;
    }
    return mode == TRV_DUP_SELECT_ANY ? 0 : 1;
}

int TRV_DupAnalyzer::MatchOriginal(const TRV_HbkPathHash* paths, TRV_DupAction* action, TRV_DupSet* set,
                                   TRV_DupFile** original)
{
    *original = nullptr;
    if (!set->GetFileCount())
        return 0;
    switch (action->GetOriginalMode()) {
    case TRV_DUP_ORIGINAL_OLDEST:
    case TRV_DUP_ORIGINAL_NEWEST:
        if (!set->SortFiles(action->GetOriginalMode()))
            return 0;
        set->GetFileList()->GetHeadItem(original);
        return *original ? 1 : 0;
    case TRV_DUP_ORIGINAL_LOCATION: {
        const std::string location = Normalized(action->GetOriginalLocation());
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            const char* dir = paths->GetPath(node->m_Item->GetPathId());
            char full[TRV_MAX_PATH];
            if (!dir || !node->m_Item->GetName() ||
                !TRV_PathJoin(dir, node->m_Item->GetName(), full, sizeof(full)))
                continue;
            if (IsInside(Normalized(full), location)) {
                *original = node->m_Item;
                return 1;
            }
        }
        return 0;
    }
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid original selection mode - %ld",
                   static_cast<long>(static_cast<int32_t>(action->GetOriginalMode())));
        return 0;
    }
}

int TRV_DupAnalyzer::MatchFile(const TRV_HbkPathHash* paths, TRV_DupAction* action, const TRV_DupFile* file)
{
    const char* dir = paths->GetPath(file->GetPathId());
    char full[TRV_MAX_PATH];
    if (!dir || !file->GetName() || !TRV_PathJoin(dir, file->GetName(), full, sizeof(full)))
        return 0;
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(full, 0, &info, &error))
        return 0;
    auto task = std::make_unique<TRV_FileTask>(TRV_FILE_TASK_SCAN);
    task->Reset(TRV_FILE_TASK_SCAN);
    if (!task->SetFullName(full) || !task->SetFileName(file->GetName()) || !task->SetDirName(dir) ||
        !task->SetScanRoot(dir))
        return 0;
    task->ExtractFileExtension();
    task->SetSize(file->GetFileSize());
    task->SetSizeOnDisk(file->GetFileSize());
    task->SetFileDate(info.FileDate);
    task->SetAttributes(info.Attributes);
    task->SetLinkFile((info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) ? 1 : 0);
    task->SetStatus(1);
    task->SetDirectScan(1);
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (!action->GetSelectRules()->DoProcess(task.get(), nullptr, 0, &result))
        return 0;
    return result.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
}

int TRV_DupAnalyzer::ApplyActionToSet(TRV_DupAction* action, TRV_DupSet* set, TRV_DupFile* original)
{
    set->SetOriginalFile(original);
    set->SelectAll();
    set->SetActionType(static_cast<int32_t>(action->GetActionType()));
    set->SetActionValue(action->GetActionValue());
    return 1;
}
