/*
 * Keeps the list of report headers that the program knows, finds and filters them, and stores them
 * as one configuration file. The index owns its records: AddReport and Deserialize create them,
 * DeleteReport and ClearAll delete them. The list order is the order of adding, so searches for
 * the latest reports walk from the tail. The Find functions and FilterReports hand out the index's
 * own pointers, which end with the record, while CopyReports hands out clones. Changes stay in
 * memory until Save is called, and Load replaces whatever the index held.
 */
#include "reports/TRV_HbkReportIndex.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "reports/TRV_ReportKinds.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_NEXT_REPORT_ID = "NextReportId";

}  // namespace

TRV_HbkReportIndex::TRV_HbkReportIndex(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       const char* reportsDirectory)
    : m_Config(config), m_UserConfig(userConfig), m_NextReportId(0)
{
    SetReportsDirectory(reportsDirectory);
}

TRV_HbkReportIndex::~TRV_HbkReportIndex()
{
    ClearAll();
}

// Besides building the name it creates the reports directory, so Load does this as well as Save. A
// directory set on the index is used first; otherwise it is the reports directory under the user's
// configuration directory.
int TRV_HbkReportIndex::BuildFileName(char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = 0;
    char directory[TRV_MAX_PATH] = {};
    if (!m_ReportsDirectory.empty()) {
        TRV_StrnCpy(directory, m_ReportsDirectory.c_str(), sizeof(directory));
    } else {
        char base[TRV_MAX_PATH] = {};
        if (!TRV_GetUserAppConfDir(base, sizeof(base)) || !TRV_PathJoin(base, TRV_REPORTS_DIR, directory, sizeof(directory))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::BuildFileName: Cannot get user directory");
            return 0;
        }
    }
    uint32_t error = 0;
    if (!TRV_CreateDirectory(directory, &error, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::BuildFileName: cannot create reports directory - %s",
                   directory);
        return 0;
    }
    if (!TRV_PathJoin(directory, TRV_REPORT_INDEX_FILE, buffer, capacity)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::BuildFileName: path too long - %s", directory);
        return 0;
    }
    return 1;
}

// The index is emptied before anything can fail, so after a 0 the earlier records are gone. A file
// that does not exist yet counts as an empty index and gives 1.
int TRV_HbkReportIndex::Load()
{
    ClearAll();
    char path[TRV_MAX_PATH];
    if (!BuildFileName(path, sizeof(path)))
        return 0;
    if (!TRV_IsPathExists(path))
        return 1;
    TRV_ConfigObj object(TRV_REPORT_INDEX_OBJECT, nullptr);
    uint32_t error = 0;
    if (!object.Load(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::Load: Cannot load report index - %s", path);
        return 0;
    }
    return Deserialize(&object);
}

int TRV_HbkReportIndex::Save()
{
    // Lives to the end of the function, so both the creation of the directory and the writing of
    // the file happen within this scope.
    TRV_OwnStateScope own;
    char path[TRV_MAX_PATH];
    if (!BuildFileName(path, sizeof(path)))
        return 0;
    TRV_ConfigObj object(TRV_REPORT_INDEX_OBJECT, nullptr);
    if (!Serialize(&object))
        return 0;
    uint32_t error = 0;
    if (!object.Save(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::Save: Cannot save report index - %s", path);
        return 0;
    }
    return 1;
}

int TRV_HbkReportIndex::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Kept so that the ids of deleted newest reports are not handed out
    // again after a reload.
    object->AddField(KEY_NEXT_REPORT_ID, m_NextReportId, 0);
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        // Each child is named by its report id in decimal; Deserialize does not use the name and
        // takes the id from the record itself.
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetReportId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create report info config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize report info object");
            return 0;
        }
    }
    return 1;
}

// On failure the records read so far stay in the list, and the next id is already above theirs.
int TRV_HbkReportIndex::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    // Stays 0 when the field is absent; the next id then comes from the records alone.
    uint32_t storedNext = 0;
    object->GetField(KEY_NEXT_REPORT_ID, &storedNext);
    uint32_t next = 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        // Passes over plain fields such as the stored next id, which share the list with the
        // report children.
        if (!field->IsConfigObj())
            continue;
        auto* info = new (std::nothrow) TRV_HbkReportInfo();
        if (!info || !info->IsObjectValid()) {
            delete info;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::Deserilaize: cannot create report info object");
            return 0;
        }
        if (!info->Deserialize(static_cast<const TRV_ConfigObj*>(field)) ||
            !AddItemToTail(info, info->GetReportId())) {
            // A record that did not get into the list has no other owner, so it is deleted here.
            delete info;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize report info to the report index");
            return 0;
        }
        if (info->GetReportId() >= next)
            next = info->GetReportId() + 1;
        // Consistent also when a later child fails.
        m_NextReportId = next > storedNext ? next : storedNext;
    }
    m_NextReportId = next > storedNext ? next : storedNext;
    return 1;
}

int TRV_HbkReportIndex::ClearAll()
{
    // The list holds bare pointers, so the records are deleted first, while the nodes that lead to
    // them still exist. Pointers handed out earlier by the Find functions end here.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextReportId = 0;
    return 1;
}

// Stores a copy, so the caller keeps its record, and the copy gets an id of the index in place of
// the one it came with.
int TRV_HbkReportIndex::AddReport(const TRV_HbkReportInfo* info, uint32_t* id)
{
    auto* copy = new (std::nothrow) TRV_HbkReportInfo();
    if (!copy || !copy->IsObjectValid()) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::AddReport: Cannot create report object");
        return 0;
    }
    if (!info || !copy->SetContent(info)) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::AddReport: Cannot update report info");
        return 0;
    }
    copy->SetReportId(m_NextReportId);
    if (!AddItemToTail(copy, m_NextReportId)) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::AddReport: Cannot create report object");
        return 0;
    }
    if (id)
        *id = m_NextReportId;
    // Raised after the record is in the list, so a failed call uses up no id.
    ++m_NextReportId;
    return 1;
}

// The next id is not lowered, so the number of a deleted report is not given out again. A borrowed
// pointer to the record must not be used afterwards.
int TRV_HbkReportIndex::DeleteReport(uint32_t id)
{
    Node* node = GetListItem(id);
    if (!node)
        return 0;
    delete node->m_Item;
    return DeleteListItem(node);
}

// The record stays owned by the index. With a null info the call just tells whether the id exists.
int TRV_HbkReportIndex::GetReportInfo(uint32_t id, TRV_HbkReportInfo** info) const
{
    Node* node = GetListItem(id);
    if (!node)
        return 0;
    if (info)
        *info = node->m_Item;
    return 1;
}

int TRV_HbkReportIndex::IsReportTypeSupported(uint32_t type)
{
    return TRV_ReportKindHas(type, TRV_RK_LISTED);
}

// A report counts as present when its type and all five texts are equal, letter case included. The
// first match from the head gives the id, and without a match *id is not touched.
int TRV_HbkReportIndex::IsReportExists(uint32_t type, const char* date, const char* time, const char* hostName,
                                       const char* label, const char* inputSignature, uint32_t* id) const
{
    // A null argument is compared as the empty text, so it matches a record whose field is empty.
    auto same = [](const char* a, const char* b) { return strcmp(a, b ? b : "") == 0; };
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportInfo* info = node->m_Item;
        if (info->GetReportType() == type && same(info->GetDate(), date) && same(info->GetTime(), time) &&
            same(info->GetHostName(), hostName) && same(info->GetLabel(), label) &&
            same(info->GetInputSignature(), inputSignature)) {
            if (id)
                *id = info->GetReportId();
            return 1;
        }
    }
    return 0;
}

int TRV_HbkReportIndex::IsReportExists(const TRV_HbkReportInfo* info, uint32_t* id) const
{
    if (!info)
        return 0;
    return IsReportExists(info->GetReportType(), info->GetDate(), info->GetTime(), info->GetHostName(),
                          info->GetLabel(), info->GetInputSignature(), id);
}

int TRV_HbkReportIndex::IsNewerReportExists(const TRV_HbkReportInfo* info) const
{
    if (!info)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportInfo* other = node->m_Item;
        // The report itself is passed over by its id, and the time must be strictly later: two
        // reports with the same time are not newer than each other.
        if (other->GetReportId() != info->GetReportId() && other->GetReportType() == info->GetReportType() &&
            other->IsSameDataProcessed(info) && other->GetAbsTime() > info->GetAbsTime())
            return 1;
    }
    return 0;
}

// An unknown id gives 0, the same answer as for a report that has no newer one.
int TRV_HbkReportIndex::IsNewerReportExists(uint32_t id) const
{
    TRV_HbkReportInfo* info = nullptr;
    if (!GetReportInfo(id, &info))
        return 0;
    return IsNewerReportExists(info);
}

// Appends to whatever the list already holds, in the order of adding. The entries are borrowed
// from the index.
int TRV_HbkReportIndex::FindReports(uint32_t commandId, TRV_List<TRV_HbkReportInfo*>* reports) const
{
    if (!reports)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetCommandId() == commandId)
            reports->AddItemToTail(node->m_Item, node->m_Item->GetReportId());
    }
    return 1;
}

int TRV_HbkReportIndex::FindLastReports(uint32_t commandId, uint32_t maximum,
                                        TRV_List<TRV_HbkReportInfo*>* reports) const
{
    if (!reports)
        return 0;
    // Walking from the tail puts the latest added report first: with ids 4, 7 and 9 of one command
    // and a maximum of 2, an empty list receives 9 and then 7.
    for (const Node* node = GetTail(); node; node = node->m_Prev) {
        if (node->m_Item->GetCommandId() != commandId)
            continue;
        reports->AddItemToTail(node->m_Item, node->m_Item->GetReportId());
        // Counts the whole list, including entries it held before the call: with one already there
        // and a maximum of 3, two more are taken.
        if (reports->Count() >= maximum)
            break;
    }
    return 1;
}

// Picks reports whose size differs enough from one reference, the latest non-zero size of the
// command. For sizes 0, 100, 104 and 90 from latest to oldest and a minimum of 5, 0 is taken, 100
// is taken as the reference, 104 is skipped for a difference of 4, and 90 is taken for 10.
int TRV_HbkReportIndex::FindLastDeltaReports(uint32_t commandId, uint32_t maximum, uint64_t minimumDelta,
                                             TRV_List<TRV_HbkReportInfo*>* reports) const
{
    if (!reports)
        return 0;
    int referenceSet = 0;
    uint64_t reference = 0;
    for (const Node* node = GetTail(); node; node = node->m_Prev) {
        const TRV_HbkReportInfo* info = node->m_Item;
        if (info->GetCommandId() != commandId)
            continue;
        uint64_t space = info->GetTotalSpace();
        // Until a non-zero size is found there is nothing to compare with, so empty reports are
        // taken as they come. The reference does not move afterwards, so slow growth adds up
        // against it.
        if (!referenceSet) {
            if (space != 0) {
                reference = space;
                referenceSet = 1;
            }
        } else {
            // The sizes are unsigned, so the smaller is taken from the larger; the other way round
            // would wrap to a huge number.
            uint64_t delta = space > reference ? space - reference : reference - space;
            if (delta < minimumDelta)
                continue;
        }
        reports->AddItemToTail(node->m_Item, info->GetReportId());
        if (reports->Count() >= maximum)
            break;
    }
    return 1;
}

const char* TRV_HbkReportIndex::GetFilterValue(const TRV_HbkReportInfo* info, uint32_t fieldMode)
{
    switch (fieldMode) {
    case TRV_REPORT_FILTER_COMMAND:
        return info->GetCommandName();
    case TRV_REPORT_FILTER_LABEL:
        return info->GetLabel();
    case TRV_REPORT_FILTER_HOST:
        return info->GetHostName();
    case TRV_REPORT_FILTER_DATE:
        return info->GetDate();
    case TRV_REPORT_FILTER_INPUTS:
        return info->GetInputDescription();
    default:
        return nullptr;
    }
}

// Shared by FilterReports and CopyReports, with caller naming the one to log. With clone set, the
// list receives copies that the caller must delete, including those already in it when a later
// copy fails.
int TRV_HbkReportIndex::SelectReports(const char* caller, int filterOn, uint32_t fieldMode, uint32_t matchMode,
                                      const char* text, TRV_List<TRV_HbkReportInfo*>* reports, int clone) const
{
    if (!reports)
        return 0;
    // Without the filter, the field mode, match mode and text are not used, so they may hold
    // anything.
    if (filterOn && fieldMode > TRV_REPORT_FILTER_INPUTS) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::%s: unsupported filter mode - %" PRIu32, caller, fieldMode);
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        if (filterOn && !FilterReport(matchMode, text, GetFilterValue(info, fieldMode)))
            continue;
        if (!clone) {
            reports->AddItemToTail(info, info->GetReportId());
            continue;
        }
        TRV_HbkReportInfo* copy = info->Clone();
        if (!copy || !reports->AddItemToTail(copy, info->GetReportId())) {
            delete copy;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::CopyReports: Cannot copy report info - %" PRIu32,
                       info->GetReportId());
            return 0;
        }
    }
    return 1;
}

int TRV_HbkReportIndex::FilterReports(int filterOn, uint32_t fieldMode, uint32_t matchMode, const char* text,
                                      TRV_List<TRV_HbkReportInfo*>* reports) const
{
    return SelectReports("FilterReports", filterOn, fieldMode, matchMode, text, reports, 0);
}

int TRV_HbkReportIndex::CopyReports(int filterOn, uint32_t fieldMode, uint32_t matchMode, const char* text,
                                    TRV_List<TRV_HbkReportInfo*>* reports) const
{
    return SelectReports("CopyReports", filterOn, fieldMode, matchMode, text, reports, 1);
}

// Both texts are put in upper case first, so letter case does not count. An empty text fits each
// value when matching the beginning, the end or a part, but fits just an empty value when matching
// the whole.
int TRV_HbkReportIndex::FilterReport(uint32_t matchMode, const char* text, const char* value)
{
    char upperText[TRV_MAX_NAME];
    char upperValue[TRV_MAX_NAME];
    TRV_StrCopyToUpper(text ? text : "", upperText, sizeof(upperText));
    TRV_StrCopyToUpper(value ? value : "", upperValue, sizeof(upperValue));
    size_t textLength = strlen(upperText);
    size_t valueLength = strlen(upperValue);
    switch (matchMode) {
    case TRV_REPORT_MATCH_BEGINS:
        return strncmp(upperValue, upperText, textLength) == 0 ? 1 : 0;
    case TRV_REPORT_MATCH_ENDS:
        // The length test keeps the start from falling before the value: "NIGHTLY" with "LY" is
        // compared from position 7 - 2 = 5, while a text longer than the value is refused at once.
        return valueLength >= textLength && strcmp(upperValue + valueLength - textLength, upperText) == 0 ? 1 : 0;
    case TRV_REPORT_MATCH_EQUALS:
        return strcmp(upperValue, upperText) == 0 ? 1 : 0;
    // Any other match mode looks for the text anywhere in the value.
    default:
        return strstr(upperValue, upperText) ? 1 : 0;
    }
}

// Flags of 0 mean that reports of all kinds are counted.
int TRV_HbkReportIndex::FillFilterValues(uint32_t fieldMode, TRV_ConfigObj* object, int showAll) const
{
    return FillFilterValues(fieldMode, object, showAll, 0);
}

// Fills the object with one field per distinct value, named by the value and holding the number of
// reports that have it.
int TRV_HbkReportIndex::FillFilterValues(uint32_t fieldMode, TRV_ConfigObj* object, int showAll,
                                         uint32_t kindFlags) const
{
    auto counted = [kindFlags](const TRV_HbkReportInfo* info) {
        return !kindFlags || TRV_ReportKindHas(info->GetReportType(), kindFlags);
    };
    if (!object)
        return 0;
    // Cleared before the mode is checked, so an unsupported mode leaves an empty object, not the
    // values of an earlier call.
    object->Clear();
    if (fieldMode > TRV_REPORT_FILTER_INPUTS) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportIndex::FillFilterValues: unsupported filter mode - %" PRIu32,
                   fieldMode);
        return 0;
    }
    // Includes reports whose value is empty, which get no field below, so this total can be larger
    // than the sum of the other counts.
    uint32_t all = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next)
        all += counted(node->m_Item) ? 1 : 0;
    if (showAll && !object->AddField(TRV_REPORT_FILTER_SHOW_ALL, all, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add filter value");
        return 0;
    }
    // From the tail, so the values appear in the order of their latest use: reports labelled A, B,
    // A from oldest to latest give A with 2 and then B with 1.
    for (const Node* node = GetTail(); node; node = node->m_Prev) {
        if (!counted(node->m_Item))
            continue;
        const char* value = GetFilterValue(node->m_Item, fieldMode);
        if (!value || !*value)
            continue;
        uint32_t count = 0;
        if (object->GetField(value, &count)) {
            TRV_Field* field = nullptr;
            object->GetFieldByName(value, &field);
            field->SetUIntValue(count + 1);
        } else if (!object->AddField(value, static_cast<uint32_t>(1), 0)) {
            // The cast above selects the number form of AddField, so that the count can be read
            // back with GetField and raised.
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add filter value");
            return 0;
        }
    }
    return 1;
}

int TRV_HbkReportIndex::Show() const
{
    // Counted in a pass of its own because the heading with the number is printed before the first
    // report. Both passes use the same test, so the number agrees with what is listed.
    uint32_t supported = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (IsReportTypeSupported(node->m_Item->GetReportType()))
            ++supported;
    }
    if (supported == 0) {
        printf("No reports to display.\n");
        return 1;
    }
    printf("%" PRIu32 " Harbrook Report%s:\n\n", supported, supported == 1 ? "" : "s");
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (IsReportTypeSupported(node->m_Item->GetReportType()))
            node->m_Item->Show();
    }
    return 1;
}
