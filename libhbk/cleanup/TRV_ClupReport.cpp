#include "cleanup/TRV_ClupReport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "cleanup/TRV_ClupManager.h"
#include "cleanup/TRV_ClupTaskDir.h"
#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_SysDirectory.h"
#include "reports/TRV_HbkReportFrame.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kClupState = "ClupState";
constexpr const char* kClupVersion = "1.0";
constexpr const char* kProcessMode = "ProcessMode";
constexpr const char* kProcessStatus = "ProcessStatus";
constexpr const char* kSelectedSpace = "SelectedSpace";
constexpr const char* kSelectedFiles = "SelectedFiles";
constexpr const char* kDoWipe = "DoWipe";
constexpr const char* kWipeMode = "WipeMode";
// Most categories a report file may hold.
constexpr uint32_t kMaxCategories = 1000;

struct Category {
    uint32_t Id;
    const char* Name;
    const char* Pattern;
    uint32_t Level;
    int Recursive;
};
constexpr Category kCategories[] = {
    {2, "Internet History", "*", TRV_CLUP_LEVEL_CACHES, 1},
    {3, "Internet Cache", "*", TRV_CLUP_LEVEL_CACHES, 1},
    {4, "Internet Cookies", "*", TRV_CLUP_LEVEL_COOKIES, 1},
    {5, "Temporary Files", "*", TRV_CLUP_LEVEL_TEMPORARY, 1},
    {6, "Deleted Files", "*", TRV_CLUP_LEVEL_TEMPORARY, 1},
    {7, "Firefox Cache", "*", TRV_CLUP_LEVEL_CACHES, 1},
    {8, "Opera Cache", "*", TRV_CLUP_LEVEL_CACHES, 1},
    {9, "Safari Cache", "*.db", TRV_CLUP_LEVEL_CACHES, 0},
    {10, "Google Earth Cache", "dbCache.*", TRV_CLUP_LEVEL_CACHES, 0},
};

}  // namespace

TRV_ClupReport::TRV_ClupReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_ProcessMode(0),
      m_ProcessStatus(TRV_STATUS_IDLE), m_SelectedFiles(0), m_SelectedSpace(0), m_DoWipe(0), m_WipeMode(0)
{
}

TRV_ClupReport::~TRV_ClupReport()
{
    ClearAll();
}

int TRV_ClupReport::ClearAll()
{
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Tasks.Clear();
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    return 1;
}

int TRV_ClupReport::AddDirTask(const char* name, const char* directory, const char* pattern, uint32_t level,
                               int recursive)
{
    auto* task = new (std::nothrow) TRV_ClupTaskDir(name, directory, pattern, level, recursive);
    if (!task || !task->IsValid()) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create cleanup task - %s", name ? name : "");
        return 0;
    }
    // Browsers keep their index of a cache or history in this file, which
    // is never removed.
    if (name && (strcmp(name, "Internet Cache") == 0 || strcmp(name, "Internet History") == 0))
        task->AddException("index.dat");
    if (!m_Tasks.AddItemToTail(task, name)) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add cleanup task - %s", name ? name : "");
        return 0;
    }
    return 1;
}

int TRV_ClupReport::InitTaskList()
{
    ClearAll();
    for (const Category& category : kCategories) {
        char folder[TRV_MAX_PATH];
        if (!TRV_GetSysDirectory(category.Id, 0, folder, sizeof(folder)))
            continue;
        if (!AddDirTask(category.Name, folder, category.Pattern, category.Level, category.Recursive))
            return 0;
    }
    return 1;
}

int TRV_ClupReport::SortTaskList()
{
    if (m_Tasks.Count() < 2)
        return 1;
    std::vector<TRV_ClupTask*> tasks;
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next)
        tasks.push_back(node->m_Item);
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TRV_ClupTask* a, const TRV_ClupTask* b) { return a->GetSpace() > b->GetSpace(); });
    m_Tasks.Clear();
    for (TRV_ClupTask* task : tasks)
        m_Tasks.AddItemToTail(task, task->GetName());
    return 1;
}

int TRV_ClupReport::SetSelectLevel(uint32_t level)
{
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next) {
        TRV_ClupTask* task = node->m_Item;
        if (task->GetLevel() > level) {
            task->SetSelected(0);
            continue;
        }
        if (task->GetFileCount())
            task->SetSelected(1);
        m_SelectedFiles += task->GetFileCount();
        m_SelectedSpace += task->GetSpace();
    }
    return 1;
}

int TRV_ClupReport::UpdateSelectCounters(uint32_t* highestLevel)
{
    uint32_t highest = 0;
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next) {
        const TRV_ClupTask* task = node->m_Item;
        if (!task->GetSelected())
            continue;
        m_SelectedFiles += task->GetFileCount();
        m_SelectedSpace += task->GetSpace();
        highest = std::max(highest, task->GetLevel());
    }
    if (highestLevel)
        *highestLevel = highest;
    return 1;
}

int TRV_ClupReport::UpdateResults(TRV_ClupManager* manager)
{
    m_ProcessStatus = manager->GetProcessStatus();
    m_ProcessMode = manager->GetProcessMode();
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    SetProcessTime(manager->GetProcessTime());
    SetFilesPerSec(manager->GetFilesPerSec());
    m_DoWipe = manager->GetDoWipe();
    m_WipeMode = manager->GetWipeMode();
    m_MountPointsLeft = manager->GetMountPointsLeft()->GetText();
    SetAbsTime(TRV_GetAbsTime());
    char date[TRV_MAX_NAME] = {};
    char clock[TRV_MAX_NAME] = {};
    TRV_HbkGetNowTexts(TRV_REPORT_DATE_FORMAT, date, 64, clock, 64);
    SetDate(date);
    SetTime(clock);
    return UpdateResults();
}

int TRV_ClupReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    snprintf(text, sizeof(text), "%.2f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 1);
    if (!m_MountPointsLeft.empty())
        results->AddField(TRV_FIELD_MOUNT_POINTS_LEFT, m_MountPointsLeft.c_str(), 1);
    return 1;
}

int TRV_ClupReport::SerializeState(TRV_ConfigObj* state) const
{
    return TRV_HbkReportInfo::SerializeReportState(state, kType, kClupVersion, nullptr) &&
           state->AddField(kProcessMode, m_ProcessMode, 0) && state->AddField(kProcessStatus, m_ProcessStatus, 0) &&
           state->AddField(kSelectedSpace, m_SelectedSpace, 0) &&
           state->AddField(kSelectedFiles, m_SelectedFiles, 0) &&
           state->AddField(kDoWipe, static_cast<int32_t>(m_DoWipe), 0) && state->AddField(kWipeMode, m_WipeMode, 0);
}

int TRV_ClupReport::DeserializeState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    if (!TRV_HbkReportInfo::DeserializeReportState(state, &fileType, nullptr, nullptr))
        return 0;
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupReport::DeserializeState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    int32_t wipe = 0;
    state->GetField(kProcessMode, &m_ProcessMode);
    state->GetField(kProcessStatus, &m_ProcessStatus);
    state->GetField(kSelectedSpace, &m_SelectedSpace);
    state->GetField(kSelectedFiles, &m_SelectedFiles);
    state->GetField(kDoWipe, &wipe);
    state->GetField(kWipeMode, &m_WipeMode);
    m_DoWipe = wipe ? 1 : 0;
    return 1;
}

int TRV_ClupReport::SerializeTaskList(TRV_StringStor* store) const
{
    if (!store->WriteString("%" PRIu32, m_Tasks.Count()))
        return 0;
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Serialize(store))
            return 0;
    }
    return 1;
}

int TRV_ClupReport::DeserializeTaskList(TRV_StringStor* store)
{
    const char* line = nullptr;
    if (!store->GetNextString(&line) || !line || !*line || strlen(line) > 4 ||
        strspn(line, "0123456789") != strlen(line))
        return 0;
    const uint32_t count = static_cast<uint32_t>(strtoul(line, nullptr, 10));
    if (count > kMaxCategories)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!store->GetNextString(&line) || !line || !*line || strlen(line) > TRV_CLUP_MAX_TOKEN)
            return 0;
        auto* task = new (std::nothrow) TRV_ClupTaskDir(line);
        if (!task || !task->IsValid()) {
            delete task;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupReport::DeserializeTaskList: Cannot create CLUP task");
            return 0;
        }
        if (!task->Deserialize(store)) {
            delete task;
            return 0;
        }
        if (!m_Tasks.AddItemToTail(task, task->GetName())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupReport::DeserializeTaskList: Cannot add cleanup task - %s",
                       task->GetName());
            delete task;
            return 0;
        }
    }
    return 1;
}

int TRV_ClupReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_ClupReport", TRV_ERR_INVALID,
        [this](TRV_StringStor* store) {
            TRV_ConfigObj state(kClupState, nullptr);
            return SerializeState(&state) && state.Serialize(store) && SerializeTaskList(store);
        },
        error);
    if (result)
        SetSaved(1);
    return result;
}

int TRV_ClupReport::Load(const char* fileName, int /*loadData*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    ClearAll();
    const char* name = fileName ? fileName : "";
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_ClupReport",
        [&](TRV_StringStor* store, uint32_t* readError) {
            TRV_ConfigObj state(kClupState, nullptr);
            *readError = TRV_ERR_INVALID;
            if (!state.Deserialize(store) || !DeserializeState(&state)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupReport::Load: Error loading task state from - %s", name);
                return 0;
            }
            if (!DeserializeTaskList(store)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupReport::Load: Error loading task list from - %s", name);
                return 0;
            }
            return 1;
        },
        error);
    if (!result)
        return 0;
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_ClupReport::Export(const char*, uint32_t, uint32_t, uint32_t*)
{
    return 1;
}
