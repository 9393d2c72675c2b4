#include "monitor/TRV_MonReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_StringStor.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/export/TRV_MonReporter.h"
#include "records/TRV_LineChart.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlRowWriter.h"
#include "reports/TRV_HbkReportFrame.h"
#include "settings/TRV_MonOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kDefaultTitle = "Disk Monitoring Report";
constexpr const char* kTotalChanges = "TotalChanges";
constexpr const char* kActualChanges = "ActualChanges";
constexpr const char* kActualSpace = "ActualSpace";
constexpr const char* kStartId = "StartId";
constexpr const char* kChangeRate = "ChangeRate";
constexpr const char* kDroppedChanges = "DroppedChanges";
constexpr const char* kObjectState = "State";
constexpr const char* kObjectPathHash = "PathHash";
constexpr const char* kObjectChangeList = "ChangeList";
// Longest number token and owner of a change line.
constexpr size_t kMaxToken = 259;

uint64_t KnownSize(uint64_t size)
{
    return size == TRV_MON_SIZE_UNKNOWN ? 0 : size;
}

// The next blank-separated token of at most kMaxToken characters; 0 when
// none is left.
int NextToken(const char** position, std::string* token)
{
    const char* p = *position;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t')
        ++p;
    if (p == start || static_cast<size_t>(p - start) > kMaxToken)
        return 0;
    token->assign(start, static_cast<size_t>(p - start));
    *position = p;
    return 1;
}

int NextNumber(const char** position, uint64_t* value)
{
    std::string token;
    if (!NextToken(position, &token) || token.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    *value = strtoull(token.c_str(), nullptr, 10);
    return 1;
}

// After the numbers: the owner between single quotes ("-" none), then the
// rest of the text past quotes and blanks is the name (when wanted).
int ReadOwnerAndName(const char* p, std::string* owner, std::string* name, int withName)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\'')
        return 0;
    ++p;
    // The owner ends at the first quote followed by a blank (a change line)
    // or at the last quote (a value that ends with the owner), so that an
    // owner holding a quote reads back whole.
    const char* close = withName ? strstr(p, "' ") : strrchr(p, '\'');
    if (!close && withName)
        close = strrchr(p, '\'');
    if (!close || static_cast<size_t>(close - p) > kMaxToken)
        return 0;
    owner->assign(p, static_cast<size_t>(close - p));
    if (*owner == "-")
        owner->clear();
    p = close;
    if (!withName)
        return 1;
    while (*p == '\'' || *p == ' ')
        ++p;
    name->assign(p);
    return !name->empty();
}

void SplitTime(uint64_t time, tagTRV_DATE* date, tagTRV_TIME* clock)
{
    memset(date, 0, sizeof(*date));
    memset(clock, 0, sizeof(*clock));
    TRV_ConvertAbsTime(time, date, clock);
}

}  // namespace

TRV_MonReport::TRV_MonReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_Ready(0, 0)
{
    SetReportTitle(kDefaultTitle);
    const int ready = m_Pool.Init();
    if (ready)
        m_Ready.Set();
    SetObjectValid(ready && m_Ready.IsObjectValid());
}

TRV_MonReport::~TRV_MonReport()
{
    ClearAll();
}

// ---- changes

char* TRV_MonReport::CopyText(const char* text)
{
    const size_t length = strlen(text);
    auto* copy = reinterpret_cast<char*>(m_Pool.AllocBuffer(static_cast<uint32_t>(length + 1)));
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::AddChange: Cannot alloc %ld bytes of memory",
                   static_cast<long>(length + 1));
        return nullptr;
    }
    memcpy(copy, text, length + 1);
    return copy;
}

void TRV_MonReport::Link(tagTRV_MONITOR_CHANGE* change)
{
    change->Next = nullptr;
    change->Prev = m_List.Last;
    if (m_List.Last)
        m_List.Last->Next = change;
    else
        m_List.First = change;
    m_List.Last = change;
    ++m_List.Count;
    m_ChangeSpace += KnownSize(change->Size);
}

int TRV_MonReport::AddChange(uint32_t dirId, uint32_t attributes, const char* name, const char* owner,
                             uint32_t changeType, uint64_t size, uint64_t changeTime, tagTRV_MONITOR_CHANGE** record)
{
    // A name longer than a pool page cannot be stored.
    if (!name || strlen(name) + 1 + sizeof(tagTRV_MONITOR_CHANGE) > TRV_MEMPOOL3_MAX_BUFFER)
        return 0;
    auto* change = reinterpret_cast<tagTRV_MONITOR_CHANGE*>(m_Pool.AllocBuffer(sizeof(tagTRV_MONITOR_CHANGE)));
    if (!change)
        return 0;
    memset(change, 0, sizeof(*change));
    change->ChangeType = changeType;
    change->DirId = dirId;
    change->Attributes = attributes;
    change->ChangeTime = changeTime;
    change->Size = size;
    change->Name = CopyText(name);
    if (!change->Name) {
        m_Pool.ReleaseBuffer(change);
        return 0;
    }
    if (owner && *owner) {
        change->Owner = CopyText(owner);
        if (!change->Owner) {
            m_Pool.ReleaseBuffer(change->Name);
            m_Pool.ReleaseBuffer(change);
            return 0;
        }
    }
    Link(change);
    if (record)
        *record = change;
    return 1;
}

int TRV_MonReport::AddChange(const char* dirPath, const char* name, const char* owner, uint32_t changeType,
                             uint32_t attributes, uint64_t size, uint64_t changeTime, tagTRV_MONITOR_CHANGE** record)
{
    const uint32_t dirId = m_PathHash.GetPathId(dirPath);
    if (dirId == TRV_NO_ID)
        return 0;
    return AddChange(dirId, attributes, name, owner, changeType, size, changeTime, record);
}

int TRV_MonReport::DeleteChanges(uint32_t count)
{
    for (uint32_t i = 0; i < count && m_List.First; ++i) {
        tagTRV_MONITOR_CHANGE* oldest = m_List.First;
        m_List.First = oldest->Next;
        if (m_List.First)
            m_List.First->Prev = nullptr;
        else
            m_List.Last = nullptr;
        --m_List.Count;
        ++m_StartId;
        m_ChangeSpace -= KnownSize(oldest->Size);
        if (oldest->Owner)
            m_Pool.ReleaseBuffer(oldest->Owner);
        m_Pool.ReleaseBuffer(oldest->Name);
        m_Pool.ReleaseBuffer(oldest);
    }
    return 1;
}

int TRV_MonReport::GetChangeById(uint32_t id, uint32_t* outId, tagTRV_MONITOR_CHANGE** record) const
{
    const uint32_t stop = m_StartId + m_List.Count;
    *record = nullptr;
    if (id > stop) {
        *outId = stop;
        return 0;
    }
    if (id <= m_StartId) {
        *outId = m_StartId;
        *record = m_List.First;
        return m_List.First ? 1 : (id == stop ? 0 : 1);
    }
    if (id == stop) {
        *outId = stop;
        return 0;
    }
    *outId = id;
    if (id == stop - 1) {
        *record = m_List.Last;
        return 1;
    }
    tagTRV_MONITOR_CHANGE* change = nullptr;
    if (id - m_StartId < stop - id) {
        change = m_List.First;
        for (uint32_t i = 0; i < id - m_StartId && change; ++i)
            change = change->Next;
    } else {
        change = m_List.Last;
        for (uint32_t i = 0; i < stop - id - 1 && change; ++i)
            change = change->Prev;
    }
    *record = change;
    return change ? 1 : 0;
}

void TRV_MonReport::ClearData()
{
    m_List = {nullptr, nullptr, 0};
    m_ChangeSpace = 0;
    m_PathHash.ClearAll();
    m_Pool.Reset();
}

int TRV_MonReport::ClearAll()
{
    m_StartId = 0;
    m_TotalChanges = 0;
    m_ActualChanges = 0;
    m_ActualSpace = 0;
    m_DroppedChanges = 0;
    m_ProcessedChanges = 0;
    m_ChangeRate.store(0.0);
    SetTotalSpace(0);
    SetProcessTime(0);
    SetLoaded(0);
    GetResults()->Clear();
    m_Inputs.Clear();
    ClearData();
    return 1;
}

const char* TRV_MonReport::GetChangeDescription(const tagTRV_MONITOR_CHANGE* change)
{
    static constexpr const char* kNames[] = {"Created", "Deleted", "Modified", "Renamed", "Renamed To",
                                             "Created and Deleted"};
    return change && change->ChangeType <= TRV_MON_CREATED_DELETED ? kNames[change->ChangeType]
                                                                  : "Invalid Change Type";
}

int TRV_MonReport::BuildFullName(const tagTRV_MONITOR_CHANGE* change, char* buffer, uint32_t size) const
{
    return change ? m_PathHash.BuildFullName(change->DirId, change->Name, buffer, size) : 0;
}

void TRV_MonReport::AddProcessChange()
{
    ++m_ProcessedChanges;
    if (m_Reporter && m_ActualChanges)
        m_Reporter->SetProgress(
            static_cast<uint32_t>(static_cast<uint64_t>(m_ProcessedChanges) * 100 / m_ActualChanges));
}

// ---- the change limit of a save

void TRV_MonReport::ApplyChangeLimit()
{
    m_ProcessedChanges = 0;
    const uint32_t limit = m_Reporter ? m_Reporter->GetMaxChange() : TRV_INFINITE;
    m_ActualChanges = limit < m_List.Count ? limit : m_List.Count;
    m_ActualSpace = CalcActualSpace();
}

uint64_t TRV_MonReport::CalcActualSpace() const
{
    if (m_ActualChanges >= m_List.Count)
        return m_ChangeSpace;
    uint64_t space = 0;
    const tagTRV_MONITOR_CHANGE* change = m_List.Last;
    for (uint32_t i = 0; i < m_ActualChanges && change; ++i, change = change->Prev)
        space += KnownSize(change->Size);
    return space;
}

tagTRV_MONITOR_CHANGE* TRV_MonReport::FirstSaved() const
{
    if (!m_ActualChanges)
        return nullptr;
    tagTRV_MONITOR_CHANGE* change = m_List.Last;
    for (uint32_t i = 1; i < m_ActualChanges && change; ++i)
        change = change->Prev;
    return change;
}

// ---- state section

int TRV_MonReport::SerializeReportState(TRV_ConfigObj* state) const
{
    return TRV_HbkReportInfo::SerializeReportState(state, kType, TRV_MON_REPORT_VERSION,
                                                   &m_Inputs) &&
           state->AddField(kTotalChanges, m_TotalChanges, 0) && state->AddField(kActualChanges, m_ActualChanges, 0) &&
           state->AddField(kActualSpace, m_ActualSpace, 0) && state->AddField(kStartId, m_StartId, 0) &&
           state->AddField(kChangeRate, m_ChangeRate.load(), 0) &&
           (m_DroppedChanges == 0 || state->AddField(kDroppedChanges, m_DroppedChanges, 0));
}

int TRV_MonReport::DeserializeReportState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!state || !TRV_HbkReportInfo::DeserializeReportState(state, &fileType, version, &m_Inputs))
        return 0;
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::DeserializeReportState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    SetVersion(version);
    state->GetField(kTotalChanges, &m_TotalChanges);
    state->GetField(kActualChanges, &m_ActualChanges);
    state->GetField(kActualSpace, &m_ActualSpace);
    state->GetField(kStartId, &m_StartId);
    state->GetField(kDroppedChanges, &m_DroppedChanges);
    std::string rate;
    if (state->GetField(kChangeRate, &rate) && !rate.empty())
        m_ChangeRate.store(strtod(rate.c_str(), nullptr));
    return 1;
}

// ---- native report file

int TRV_MonReport::SerializeChangeList(TRV_StringStor* store)
{
    if (!store->WriteString("%" PRIu32, m_ActualChanges))
        return 0;
    uint32_t written = 0;
    for (tagTRV_MONITOR_CHANGE* change = FirstSaved(); change && written < m_ActualChanges;
         change = change->Next, ++written) {
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64 " '%s' %s",
                                change->ChangeType, change->DirId, change->Attributes, change->ChangeTime,
                                change->Size, change->Owner ? change->Owner : "-", change->Name))
            return 0;
        AddProcessChange();
    }
    return 1;
}

int TRV_MonReport::DeserializeChangeLine(const char* line, uint32_t version)
{
    const char* p = line;
    uint64_t type = 0;
    uint64_t dir = 0;
    uint64_t attributes = 0;
    uint64_t time = 0;
    uint64_t size = 0;
    if (!NextNumber(&p, &type) || !NextNumber(&p, &dir))
        return 0;
    if (version == 1) {
        uint64_t parts[6];
        for (uint64_t& part : parts) {
            if (!NextNumber(&p, &part))
                return 0;
        }
        tagTRV_DATE date{static_cast<uint16_t>(parts[2]), static_cast<uint16_t>(parts[1]),
                         static_cast<uint16_t>(parts[0]), 0};
        tagTRV_TIME clock{static_cast<uint16_t>(parts[3]), static_cast<uint16_t>(parts[4]),
                          static_cast<uint16_t>(parts[5]), 0};
        time = TRV_MakeAbsTime(&date, &clock);
    } else {
        if (version == 3 && !NextNumber(&p, &attributes))
            return 0;
        if (!NextNumber(&p, &time))
            return 0;
    }
    if (!NextNumber(&p, &size))
        return 0;
    std::string owner;
    std::string name;
    if (!ReadOwnerAndName(p, &owner, &name, 1))
        return 0;
    if (!AddChange(static_cast<uint32_t>(dir), static_cast<uint32_t>(attributes), name.c_str(), owner.c_str(),
                   static_cast<uint32_t>(type), size, time, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::DeserializeChangeList: Cannot alloc %ld bytes of memory",
                   static_cast<long>(sizeof(tagTRV_MONITOR_CHANGE) + name.size() + owner.size() + 2));
        return 0;
    }
    AddProcessChange();
    return 1;
}

int TRV_MonReport::DeserializeChangeList(TRV_StringStor* store, uint32_t version)
{
    std::string line;
    if (!store->GetNextString(line) || line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const uint64_t count = strtoull(line.c_str(), nullptr, 10);
    for (uint64_t i = 0; i < count; ++i) {
        if (!store->GetNextString(line) || !DeserializeChangeLine(line.c_str(), version))
            return 0;
    }
    return 1;
}

int TRV_MonReport::Save(const char* fileName, void* reporter, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    m_Reporter = static_cast<TRV_MonReporter*>(reporter);
    ApplyChangeLimit();
    const int result = TRV_HbkSaveReportStore(
        fileName, m_Reporter ? m_Reporter->GetFileFlags() : TRV_STRINGSTOR_WRITE_FLAGS, "TRV_MonReport",
        TRV_MON_REPORT_WRITE_ERROR,
        [this](TRV_StringStor* store) {
            TRV_ConfigObj state(TRV_MON_REPORT_STATE, nullptr);
            return SerializeReportState(&state) && state.Serialize(store) && m_PathHash.Serialize(store) &&
                   SerializeChangeList(store);
        },
        error);
    if (result)
        SetSaved(1);
    m_Reporter = nullptr;
    return result;
}

int TRV_MonReport::ReadFile(TRV_StringStor* store, const char* fileName, uint32_t* error)
{
    TRV_ConfigObj state(TRV_MON_REPORT_STATE, nullptr);
    *error = TRV_MON_REPORT_READ_ERROR;
    if (!state.Deserialize(store))
        return 0;
    if (!TRV_HbkCheckFileType(&state, kType, "Unable to load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state) || !m_PathHash.Deserialize(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    const uint32_t version = strcmp(GetVersion(), "1.0") == 0 ? 1 : strcmp(GetVersion(), "2.0") == 0 ? 2 : 3;
    // The counters of the lines read are the file's; the list starts empty.
    const uint32_t startId = m_StartId;
    m_List = {nullptr, nullptr, 0};
    m_ChangeSpace = 0;
    if (!DeserializeChangeList(store, version)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    m_StartId = startId;
    return 1;
}

int TRV_MonReport::Load(const char* fileName, int /*loadData*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    ClearAll();
    m_Reporter = nullptr;
    if (!TRV_HbkLoadReportStore(
            fileName, "TRV_MonReport",
            [&](TRV_StringStor* store, uint32_t* readError) { return ReadFile(store, fileName, readError); }, error))
        return 0;
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_MonReport::Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error)
{
    TRV_MonReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    reporter.SetFilteredChanges(0);
    reporter.SetManageReports(0);
    reporter.SetMaxChange(TRV_INFINITE);
    const int result = reporter.StartExport(this, format, exportMode, fileName) &&
                       reporter.WaitDone() == TRV_HBK_REPORTER_DONE;
    if (error)
        *error = result ? 0 : TRV_MON_REPORT_WRITE_ERROR;
    return result;
}

// ---- configuration object

int TRV_MonReport::Serialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    ApplyChangeLimit();
    if (!object->AddField(kStartId, m_StartId, 0))
        return 0;
    TRV_ConfigObj* state = object->AddConfigObj(kObjectState);
    if (!state || !SerializeReportState(state))
        return 0;
    TRV_ConfigObj* paths = object->AddConfigObj(kObjectPathHash);
    if (!paths || !m_PathHash.Serialize(paths))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(kObjectChangeList);
    if (!list)
        return 0;
    char value[TRV_MAX_PATH];
    uint32_t written = 0;
    for (tagTRV_MONITOR_CHANGE* change = FirstSaved(); change && written < m_ActualChanges;
         change = change->Next, ++written) {
        snprintf(value, sizeof(value), "%" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64 " '%s'",
                 change->ChangeType, change->DirId, change->Attributes, change->ChangeTime, change->Size,
                 change->Owner ? change->Owner : "-");
        if (!list->AddField(change->Name, value, 0))
            return 0;
    }
    return 1;
}

int TRV_MonReport::DeserializeChangeField(const char* name, const char* value, int withAttributes)
{
    const char* p = value;
    uint64_t type = 0;
    uint64_t dir = 0;
    uint64_t attributes = 0;
    uint64_t time = 0;
    uint64_t size = 0;
    if (!NextNumber(&p, &type) || !NextNumber(&p, &dir) || (withAttributes && !NextNumber(&p, &attributes)) ||
        !NextNumber(&p, &time) || !NextNumber(&p, &size))
        return 0;
    std::string owner;
    if (!ReadOwnerAndName(p, &owner, nullptr, 0))
        return 0;
    return AddChange(static_cast<uint32_t>(dir), static_cast<uint32_t>(attributes), name, owner.c_str(),
                     static_cast<uint32_t>(type), size, time, nullptr);
}

int TRV_MonReport::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    const TRV_ConfigObj* state = object ? object->GetConfigObj(kObjectState) : nullptr;
    const TRV_ConfigObj* paths = object ? object->GetConfigObj(kObjectPathHash) : nullptr;
    const TRV_ConfigObj* list = object ? object->GetConfigObj(kObjectChangeList) : nullptr;
    int ok = state && paths && list && DeserializeReportState(state) && m_PathHash.Deserialize(paths);
    if (ok) {
        const int withAttributes = strcmp(GetVersion(), TRV_MON_REPORT_VERSION) == 0;
        for (TRV_Field* field = list->GetFieldList()->GetHead(); field && ok; field = field->GetNext())
            ok = DeserializeChangeField(field->GetName(), field->GetValue(), withAttributes);
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize disk change monitoring report");
        return 0;
    }
    object->GetField(kStartId, &m_StartId);
    return UpdateResults();
}

int TRV_MonReport::SetContent(TRV_MonReport* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object("Report", nullptr);
    return other->Serialize(&object) && Deserialize(&object);
}

TRV_MonReport* TRV_MonReport::Clone()
{
    auto* copy = new (std::nothrow) TRV_MonReport(GetConfig(), GetUserConfig(), GetParams());
    if (!copy)
        return nullptr;
    if (!copy->IsObjectValid() || !copy->SetContent(this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- results

int TRV_MonReport::UpdateResults(TRV_MonManager* manager)
{
    if (!manager)
        return 0;
    const TRV_MonOperation* operation = manager->GetMonOperation();
    m_TotalChanges = manager->GetTotalFiles();
    m_DroppedChanges = manager->GetDroppedChanges();
    SetTotalFiles(m_TotalChanges);
    SetResultFiles(m_TotalChanges);
    SetTotalSpace(manager->GetTotalSpace());
    SetResultSpace(manager->GetTotalSpace());
    SetProcessTime(manager->GetProcessTime());
    m_ChangeRate.store(manager->GetChangeRate());
    TRV_HbkStampReport(this, *operation, kType, operation->GetReportTitle(),
                       operation->GetCommandName(), 0, &m_Inputs,
                       [operation](const char* text, char* buffer, uint32_t size) {
                           return TRV_HbkProcessManager::ExpandCommandText(text, operation->GetCommandName(), buffer,
                                                                            size);
                       });
    SetCommandName(operation->GetCommandName());
    SetLabel(operation->GetCommandName());
    return UpdateResults();
}

int TRV_MonReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, m_TotalChanges);
    results->AddField("Total Changes", text, 1);
    snprintf(text, sizeof(text), "%" PRIu32, m_List.Count);
    results->AddField("Current Changes", text, 1);
    if (m_DroppedChanges) {
        snprintf(text, sizeof(text), "%" PRIu32, m_DroppedChanges);
        results->AddField("Dropped Changes", text, 1);
    }
    snprintf(text, sizeof(text), "%.0f CH/Min", m_ChangeRate.load());
    results->AddField("Change Rate", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    results->AddField("Command", GetCommandName(), 0);
    // Whole: the results go into every export of the report.
    results->AddField("Input Dirs", GetInputDescription() ? GetInputDescription() : "", 0);
    return 1;
}

// ---- report database

int TRV_MonReport::SerializeChangeList(TRV_SqlManager* manager, const char* table)
{
    TRV_SqlRowWriter writer(manager);
    if (!writer.IsReady())
        return 0;
    const uint32_t statement = writer.GetStatement();
    if (!manager->PrepareBatchInsert(statement, table, "type, did, attrs, dt, fsize, owner, name", 7))
        return writer.End(0);
    uint32_t written = 0;
    for (tagTRV_MONITOR_CHANGE* change = FirstSaved(); change && written < m_ActualChanges;
         change = change->Next, ++written) {
        tagTRV_DATE date;
        tagTRV_TIME clock;
        SplitTime(change->ChangeTime, &date, &clock);
        tagTRV_SQL_TIMESTAMP stamp{static_cast<int16_t>(date.Year), date.Month, date.Day, clock.Hour,
                                   clock.Minute, clock.Second, 0};
        if (!manager->BindParameter(statement, 1, change->ChangeType) ||
            !manager->BindParameter(statement, 2, change->DirId) ||
            !manager->BindParameter(statement, 3, change->Attributes) ||
            !manager->BindParameter(statement, 4, stamp) ||
            !manager->BindParameter(statement, 5, static_cast<int64_t>(change->Size)) ||
            !manager->BindTextParameter(statement, 6, change->Owner ? change->Owner : "-", TRV_SQL_TEXT_WIDTH) ||
            !manager->BindTextParameter(statement, 7, change->Name, TRV_SQL_NAME_WIDTH) ||
            !manager->AddBatchRow(statement)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO %s", table);
            manager->ReportSqlErrors(statement);
            return writer.End(0);
        }
        AddProcessChange();
    }
    if (!manager->FlushBatch(statement)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO %s", table);
        manager->ReportSqlErrors(statement);
        return writer.End(0);
    }
    return writer.End(1);
}

int TRV_MonReport::DeserializeChangeList(TRV_SqlManager* manager, const char* table, int withAttributes)
{
    if (!TRV_SqlIsIdentifier(table))
        return 0;
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    std::string sql = std::string(withAttributes ? "SELECT type, did, attrs, dt, fsize, owner, name FROM "
                                                 : "SELECT type, did, 0, dt, fsize, owner, name FROM ") +
                      table + " ORDER BY id;";
    uint32_t type = 0;
    uint32_t dir = 0;
    uint32_t attributes = 0;
    tagTRV_SQL_TIMESTAMP stamp{};
    int64_t size = 0;
    // Room for the widest column value, escaped bytes included.
    std::string owner(4 * TRV_SQL_TEXT_WIDTH + 1, '\0');
    std::string name(4 * TRV_SQL_NAME_WIDTH + 1, '\0');
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str()) &&
             manager->BindResultColumn(statement, 1, &type) && manager->BindResultColumn(statement, 2, &dir) &&
             manager->BindResultColumn(statement, 3, &attributes) && manager->BindResultColumn(statement, 4, &stamp) &&
             manager->BindResultColumn(statement, 5, &size) &&
             manager->BindResultColumn(statement, 6, owner.data(), static_cast<uint32_t>(owner.size())) &&
             manager->BindResultColumn(statement, 7, name.data(), static_cast<uint32_t>(name.size()));
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    while (ok && manager->GetNextRowData(statement)) {
        tagTRV_DATE date{static_cast<uint16_t>(stamp.Year), stamp.Month, stamp.Day, 0};
        tagTRV_TIME clock{stamp.Hour, stamp.Minute, stamp.Second, 0};
        const char* ownerText = owner.c_str();
        if (strcmp(ownerText, "-") == 0)
            ownerText = "";
        if (!AddChange(dir, attributes, name.c_str(), ownerText, type, static_cast<uint64_t>(size),
                       TRV_MakeAbsTime(&date, &clock), nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::Load: Cannot alloc %ld bytes of memory",
                       static_cast<long>(sizeof(tagTRV_MONITOR_CHANGE) + strlen(name.c_str()) + 1));
            ok = 0;
            break;
        }
        AddProcessChange();
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_MonReport::Save(TRV_SqlManager* manager, TRV_MonReporter* reporter)
{
    if (!manager)
        return 0;
    if (m_TotalChanges == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::Save: unable to save an empty report");
        return 0;
    }
    m_Reporter = reporter;
    ApplyChangeLimit();
    manager->ResetState();
    uint32_t id = 0;
    int result = 0;
    int started = 0;
    if (manager->BeginWrite(&started) &&
        manager->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                              GetReportTitle(), GetLabel(), m_ActualChanges, m_ActualSpace, GetInputDescription(),
                              GetInputSignature(), &id, IsGlobalIdSet() ? GetGlobalId() : nullptr)) {
        TRV_ConfigObj state(TRV_MON_REPORT_STATE, nullptr);
        char dirs[TRV_MAX_NAME];
        char changes[TRV_MAX_NAME];
        result = SerializeReportState(&state) && manager->SaveReportState(&state, id) &&
                 TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
                 TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_CHANGES, changes, sizeof(changes)) &&
                 manager->CreateTable(dirs, TRV_SQL_SCHEMA_PATH_HASH) && m_PathHash.Serialize(manager, dirs) &&
                 manager->CreateTable(changes, TRV_SQL_SCHEMA_MON_CHANGES) &&
                 SerializeChangeList(manager, changes);
    }
    result = manager->FinishReport(id, started, result);
    if (result) {
        SetReportId(id);
        SetSaved(1);
    }
    m_Reporter = nullptr;
    return result;
}

int TRV_MonReport::Load(TRV_SqlManager* manager, TRV_MonReporter* reporter, uint32_t reportId)
{
    if (!manager)
        return 0;
    if (!TRV_HbkOpenStoredReport(manager, reportId, kType, "TRV_MonReport"))
        return 0;
    ClearAll();
    m_Reporter = reporter;
    TRV_ConfigObj state(TRV_MON_REPORT_STATE, nullptr);
    char dirs[TRV_MAX_NAME];
    char changes[TRV_MAX_NAME];
    int result = manager->LoadReportState(&state, reportId) && DeserializeReportState(&state) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_CHANGES, changes, sizeof(changes)) &&
                 m_PathHash.Deserialize(manager, dirs);
    if (result) {
        const uint32_t startId = m_StartId;
        result = DeserializeChangeList(manager, changes, strcmp(GetVersion(), TRV_MON_REPORT_VERSION) == 0);
        m_StartId = startId;
    }
    if (result) {
        SetReportId(reportId);
        UpdateResults();
        SetLoaded(1);
    }
    m_Reporter = nullptr;
    return result;
}

// ---- windows of changes

int TRV_MonReport::GetChanges(uint32_t firstId, uint32_t count, TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    uint32_t id = 0;
    tagTRV_MONITOR_CHANGE* change = nullptr;
    if (!GetChangeById(firstId, &id, &change) || !change) {
        object->AddField(kStartId, GetStopId(), 0);
        return 1;
    }
    object->AddField(kStartId, id, 0);
    TRV_ConfigObj* paths = object->AddConfigObj(kObjectPathHash);
    if (!paths) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create path hash object");
        return 0;
    }
    TRV_ConfigObj* list = object->AddConfigObj(kObjectChangeList);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create change list object");
        return 0;
    }
    char value[TRV_MAX_PATH];
    char number[32];
    for (uint32_t i = 0; i < count && change; ++i, change = change->Next) {
        const char* path = m_PathHash.GetPath(change->DirId);
        if (!path) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::GetChanges: internal error.");
            return 0;
        }
        snprintf(number, sizeof(number), "%" PRIu32, change->DirId);
        if (!paths->IsFieldExists(number) && !paths->AddField(number, path, 0))
            return 0;
        snprintf(value, sizeof(value), "%" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64 " '%s'",
                 change->ChangeType, change->DirId, change->Attributes, change->ChangeTime, change->Size,
                 change->Owner ? change->Owner : "-");
        if (!list->AddField(change->Name, value, 0))
            return 0;
    }
    return 1;
}

int TRV_MonReport::AddChanges(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    if (m_List.Count == 0)
        object->GetField(kStartId, &m_StartId);
    const TRV_ConfigObj* paths = object->GetConfigObj(kObjectPathHash);
    if (!paths) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access path hash object.");
        return 0;
    }
    for (TRV_Field* field = paths->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        const uint32_t dirId = static_cast<uint32_t>(strtoul(field->GetName(), nullptr, 10));
        if (!m_PathHash.GetPath(dirId) && !m_PathHash.AddPath(dirId, field->GetValue()))
            return 0;
    }
    const TRV_ConfigObj* list = object->GetConfigObj(kObjectChangeList);
    int ok = list != nullptr;
    for (TRV_Field* field = list ? list->GetFieldList()->GetHead() : nullptr; field && ok; field = field->GetNext())
        ok = DeserializeChangeField(field->GetName(), field->GetValue(), 1);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize change list object.");
        return 0;
    }
    return 1;
}

int TRV_MonReport::GetReportState(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    m_ActualChanges = m_List.Count;
    m_ActualSpace = m_ChangeSpace;
    m_Reporter = nullptr;
    m_ProcessedChanges = 0;
    return SerializeReportState(object);
}

int TRV_MonReport::SetReportState(const TRV_ConfigObj* object)
{
    return DeserializeReportState(object);
}

// ---- change-rate chart

int TRV_MonReport::BuildChangeRateChart(TRV_LineChart* chart, const char* title)
{
    if (!chart)
        return 0;
    constexpr uint64_t kSecond = 10000000ull;
    if (m_List.Count < 2)
        return 1;
    const uint64_t first = m_List.First->ChangeTime / kSecond;
    const uint64_t last = m_List.Last->ChangeTime / kSecond;
    if (last <= first + 1)
        return 1;
    const uint64_t span = last - first;
    uint64_t width = kSecond;
    const char* format = "%s - Changes Per Second";
    if (span >= 7776001) {
        width = 25920000000000ull;
        format = "%s - Changes Per Month";
    } else if (span >= 259201) {
        width = 864000000000ull;
        format = "%s - Changes Per Day";
    } else if (span >= 10801) {
        width = 36000000000ull;
        format = "%s - Changes Per Hour";
    } else if (span >= 181) {
        width = 600000000ull;
        format = "%s - Changes Per Minute";
    }
    char text[TRV_MAX_NAME];
    snprintf(text, sizeof(text), format, title ? title : "");
    chart->SetTitle(text);
    char label[32];
    uint64_t bucket = m_List.First->ChangeTime / width;
    uint64_t count = 0;
    for (const tagTRV_MONITOR_CHANGE* change = m_List.First; change; change = change->Next) {
        const uint64_t current = change->ChangeTime / width;
        if (current == bucket || count == 0) {
            bucket = current;
            ++count;
            continue;
        }
        snprintf(label, sizeof(label), "%" PRIu64, bucket);
        if (!chart->AddValue(static_cast<double>(count), label)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::BuildChangeRateChart: cannot add chart value");
            return 0;
        }
        for (uint64_t empty = bucket + 1; empty < current; ++empty) {
            snprintf(label, sizeof(label), "%" PRIu64, empty);
            if (!chart->AddValue(0.0, label)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::BuildChangeRateChart: cannot add zero chart value");
                return 0;
            }
        }
        bucket = current;
        count = 1;
    }
    snprintf(label, sizeof(label), "%" PRIu64, bucket);
    if (!chart->AddValue(static_cast<double>(count), label)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReport::BuildChangeRateChart: cannot add last chart value");
        return 0;
    }
    const uint32_t dateFormat = GetUserConfig() ? GetUserConfig()->GetReportsDateFormat() : 0;
    TRV_ConfigObj* legend = chart->GetConfig();
    char date[TRV_MAX_NAME];
    char clock[TRV_MAX_NAME];
    TRV_FormatAbsTimeEx2(m_List.First->ChangeTime, dateFormat, nullptr, date, sizeof(date), clock, sizeof(clock));
    legend->AddField("From", date, 0);
    legend->AddField("Time", clock, 0);
    TRV_FormatAbsTimeEx2(m_List.Last->ChangeTime, dateFormat, nullptr, date, sizeof(date), clock, sizeof(clock));
    legend->AddField("To", date, 0);
    legend->AddField("Time", clock, 0);
    snprintf(text, sizeof(text), "%.1f", chart->GetMinValue());
    legend->AddField("Minimum", text, 0);
    snprintf(text, sizeof(text), "%.1f", chart->GetMaxValue());
    legend->AddField("Maximum", text, 0);
    snprintf(text, sizeof(text), "%.1f", chart->GetAverageValue());
    legend->AddField("Average", text, 0);
    snprintf(text, sizeof(text), "%.0f", chart->GetTotalValue());
    legend->AddField("Total", text, 0);
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), dateFormat, nullptr, date, sizeof(date), clock, sizeof(clock));
    const std::string footer = std::string("Date: ") + date + " | Time: " + clock + " | Host: " + GetHostName() +
                               " | Title: " + GetReportTitle();
    chart->SetFooter(footer.c_str());
    return 1;
}
