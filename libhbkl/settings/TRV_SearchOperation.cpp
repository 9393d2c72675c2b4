/*
 * Keeps the settings of a file search, moves them between memory, a configuration object and
 * command XML, and applies them to scanned entries. One table of rows drives defaults, storage,
 * ranges and the plain XML elements; the base part, the report block and the action list are
 * handled beside it. Copies travel through the stored form, and both import paths undo a failed
 * read from a backup in that form, so Serialize and Read must stay in step. Init has to come
 * before Evaluate, since it prepares the rules that Evaluate asks.
 */
#include "settings/TRV_SearchOperation.h"

#include <cctype>
#include <cinttypes>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Shared by Serialize and Read. Read accepts a missing child, so a name changed on one side would
// lose the actions without an error.
constexpr const char* CHILD_ACTION_LIST = "ActionList";
constexpr const char* SEARCH_OPERATION_COPY = "SearchOperation";


}  // namespace

// The settings in the stored form's order (before the base part). In the
// command body the result limits come first, then the mode, flags and data
// lengths, then the report label; the report itself is a block of its own.
struct TRV_SearchOperation::Table {
    using Row = TRV_SettingRow<TRV_SearchOperation>;
    using M = TRV_SearchOperation;
    using X = TRV_SettingXml;
    // Text rows take their default as a function; this one supplies the empty text for the name
    // and the report file.
    static const char* NoText() { return ""; }
    // The last InXml argument groups the command body: limits 0, mode, flags and data lengths 1,
    // label 2. The label is therefore written last although its row stands before the search mode.
    // A search mode of 3 lies outside 0 to 2 and makes a read fail.
    inline static const Row kRows[] = {
        Row::Str("Name", &M::m_Name, NoText),
        Row::Num("MaxSearchResult", &M::m_MaxSearchResult, 100000)
            .InXml("max-search-result", X::Number, 0)
            .Within(1, 100000000),
        Row::Num("MaxDisplayResult", &M::m_MaxDisplayResult, 100000)
            .InXml("max-display-result", X::Number, 0)
            .Within(1, 1000000),
        Row::Num("SaveReport", &M::m_SaveReport, 0),
        Row::Num("ReportFormat", &M::m_ReportFormat, 0),
        Row::Num("ReportMode", &M::m_ReportMode, 1),
        Row::Str("ReportFile", &M::m_ReportFile, NoText),
        Row::Str("ReportTitle", &M::m_ReportTitle, [] { return "File Search Report"; }),
        Row::Str("ReportLabel", &M::m_ReportLabel, [] { return "File Search"; }).InXml("report-label", X::Text, 2),
        Row::Num("SearchMode", &M::m_SearchMode, TRV_SEARCH_MODE_ALL)
            .InXml("search-mode", X::Number, 1)
            .Within(TRV_SEARCH_MODE_ALL, TRV_SEARCH_MODE_FILES)
            .Refused("search mode"),
        Row::Num("SearchFlags", &M::m_SearchFlags, TRV_SEARCH_FLAG_SUBDIRS).InXml("search-flags", X::Number, 1),
        Row::Num("SearchDataPrefix", &M::m_SearchDataPrefix, 10)
            .InXml("search-data-prefix", X::Number, 1)
            .Within(0, 100),
        Row::Num("SearchDataSuffix", &M::m_SearchDataSuffix, 10)
            .InXml("search-data-suffix", X::Number, 1)
            .Within(0, 100),
        Row::Str("TikaPoolName", &M::m_TikaPoolName, [] { return "Default"; }),
    };
};

TRV_SearchOperation::TRV_SearchOperation(TRV_HbkConfigUser* userConfig)
    : TRV_Operation(userConfig), m_TikaManager(nullptr)
{
    // The table's members have no initializers, so nothing may read them before this call.
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    GetProcessOptions()->SetDirScanThreads(2);
    // Validity is only ever lowered here: a base that failed to build stays invalid even when the
    // action list is fine.
    if (IsObjectValid())
        SetObjectValid(m_ActionList.IsObjectValid());
}

// Delegating first gives the copy its own defaults, lists, lock and zero counts. Inputs and the
// extraction manager are outside what SetContent carries, so they are copied separately; a failure
// can only show as an invalid object.
TRV_SearchOperation::TRV_SearchOperation(const TRV_SearchOperation& other)
    : TRV_SearchOperation(other.GetUserConfig())
{
    m_TikaManager = other.m_TikaManager;
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

// Written out because the lock and the atomic counter cannot be assigned. The target keeps its own
// counts of missed documents.
TRV_SearchOperation& TRV_SearchOperation::operator=(const TRV_SearchOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
        m_TikaManager = other.m_TikaManager;
    }
    return *this;
}

TRV_SearchOperation::~TRV_SearchOperation() = default;

void TRV_SearchOperation::NoteTextNotExtracted(int why, const char* extension) const
{
    // The reason is used as an array index below, so anything outside 0 to 4 is dropped uncounted.
    if (why < 0 || why >= TRV_TEXT_MISSED_KINDS)
        return;
    // A null extension is counted under the empty text. Upper case makes "pdf" and "PDF" share one
    // count, and the unsigned char cast keeps toupper defined for bytes above 127.
    std::string kind = extension ? extension : "";
    for (char& c : kind)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // The total is atomic so that it can be read without the lock. It rises before the map does,
    // so for a moment it may be ahead of the sum of the kinds.
    m_TextNotExtracted.fetch_add(1);
    std::lock_guard<std::mutex> hold(m_TextMissedLock);
    ++m_TextMissed[why][kind];
}

std::string TRV_SearchOperation::DescribeTextNotExtracted() const
{
    // Indexed by the TRV_TEXT_MISSED_* values, so the order of the texts must follow those
    // constants.
    static const char* const kWhy[TRV_TEXT_MISSED_KINDS] = {
        ("the utility searches the bytes of files; run the search as a server task to read documents "
         "(docs/server.md, Text extraction)"),
        "text extraction is off",
        "their kinds are not among the text extraction's \"Process File Extensions\"",
        "no text extraction service answered",
        "the text extraction service could not read them",
    };
    // Held for the whole walk, because workers may insert new kinds into the maps meanwhile.
    std::lock_guard<std::mutex> hold(m_TextMissedLock);
    std::string text;
    for (int why = 0; why < TRV_TEXT_MISSED_KINDS; ++why) {
        const std::map<std::string, uint32_t>& kinds = m_TextMissed[why];
        if (kinds.empty())
            continue;
        uint32_t count = 0;
        std::string list;
        // With PDF counted twice and DOCX once, the map yields DOCX first: the list becomes "DOCX
        // 1, PDF 2", the count 3, and the text starts "3 documents not searched for text (DOCX 1,
        // PDF 2): ".
        for (const auto& [kind, n] : kinds) {
            count += n;
            list += (list.empty() ? "" : ", ") + kind + " " + std::to_string(n);
        }
        if (!text.empty())
            text += "; ";
        text += std::to_string(count) + (count == 1 ? " document" : " documents") + " not searched for text (" + list +
                "): " + kWhy[why];
    }
    return text;
}

int TRV_SearchOperation::SetName(const char* name)
{
    // sizeof gives the capacity only because the member is an array; the other text setters rely
    // on this too.
    return TRV_StrnCpy(m_Name, name, sizeof(m_Name));
}

int TRV_SearchOperation::SetReportTitle(const char* reportTitle)
{
    return TRV_StrnCpy(m_ReportTitle, reportTitle, sizeof(m_ReportTitle));
}

int TRV_SearchOperation::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_SearchOperation::SetReportFile(const char* reportFile)
{
    return TRV_StrnCpy(m_ReportFile, reportFile, sizeof(m_ReportFile));
}

int TRV_SearchOperation::SetTikaPoolName(const char* tikaPoolName)
{
    return TRV_StrnCpy(m_TikaPoolName, tikaPoolName, sizeof(m_TikaPoolName));
}

// With flags 0x19 this returns 0x08, not 1, so test the result against zero.
uint32_t TRV_SearchOperation::GetShowMatchingRule() const
{
    return m_SearchFlags & TRV_SEARCH_FLAG_RULE_NAME;
}

uint32_t TRV_SearchOperation::GetShowMatchingData() const
{
    return m_SearchFlags & TRV_SEARCH_FLAG_MATCH_DATA;
}

// ---- configuration-object form

int TRV_SearchOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::Serialize: invalid config object.");
        return 0;
    }
    object->Clear();
    if (!TRV_Settings::Write(*this, Table::kRows, object, 0))
        return 0;
    if (!TRV_Operation::Serialize(object))
        return 0;
    // The child is added even when the list is empty; a null child counts as a failure.
    TRV_ConfigObj* actions = object->AddConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Serialize(actions) : 0;
}

int TRV_SearchOperation::Read(TRV_ConfigObj* object)
{
    // Cleared before anything is read, so an object without an action list ends with no actions
    // instead of the previous ones.
    m_ActionList.ClearAll();
    TRV_Settings::Read(this, Table::kRows, object);
    // The values are already in the members when they are checked. A failure here or later leaves
    // a partial state, which the callers of Read undo.
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_SearchOperation::Deserialize"))
        return 0;
    if (!ReadBase(object))
        return 0;
    TRV_ConfigObj* actions = object->GetConfigObj(CHILD_ACTION_LIST);
    return actions ? m_ActionList.Deserialize(actions) : 1;
}

int TRV_SearchOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::Deserialize: invalid config object.");
        return 0;
    }
    // Taken before the first change, so when the backup itself fails the settings are still
    // untouched.
    TRV_ConfigObj backup(SEARCH_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    // The return value stays 0 after the restore, telling the caller that the new settings were
    // not taken.
    Read(&backup);
    return 0;
}

int TRV_SearchOperation::SetContent(const TRV_SearchOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    // The other's settings are complete in this temporary before Deserialize changes anything
    // here, so a failed Serialize leaves this object as it was.
    TRV_ConfigObj copy(SEARCH_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

int TRV_SearchOperation::ReadXml(TRV_XmlElement* element)
{
    TRV_XmlImporter importer;
    const char* failed = nullptr;
    // When no element is named as the cause, the failure is passed on without a further
    // InvalidElement message.
    if (!TRV_Settings::ImportXml(this, Table::kRows, element, &failed, "TRV_SearchOperation::ImportXml"))
        return failed ? TRV_Operation::InvalidElement("TRV_SearchOperation", failed) : 0;
    int32_t found = 0;
    if (!importer.GetReportData(element, "REPORT", &m_ReportFormat, &m_ReportMode, m_ReportFile, sizeof(m_ReportFile),
                                m_ReportTitle, sizeof(m_ReportTitle), &found))
        return 0;
    // The presence of the REPORT element is itself the switch for saving; the command body has no
    // separate one.
    m_SaveReport = found;
    if (!ReadBaseXml(element))
        return 0;
    m_ActionList.ClearAll();
    TRV_XmlElement* actions = nullptr;
    if (element->GetElement("ACTIONS", &actions))
        return m_ActionList.ImportXml(actions);
    return 1;
}

int TRV_SearchOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // The backup uses the stored form rather than XML, because the command body leaves out the
    // report fields when no report is saved and could not bring them back.
    TRV_ConfigObj backup(SEARCH_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_SearchOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!TRV_Settings::ExportXml(*this, Table::kRows, exporter, 1))
        return 0;
    // Written only when saving is on, since ReadXml would take the element's presence as a request
    // to save.
    if (m_SaveReport && !exporter->AddReportData(1, m_ReportFormat, m_ReportMode, m_ReportFile, m_ReportTitle))
        return 0;
    if (!ExportProcessXml(exporter) || !ExportRulesXml(exporter) || !ExportExcludeXml(exporter))
        return 0;
    if (m_ActionList.Count() && !(AddEmptyLine(exporter) && m_ActionList.ExportXml(1, exporter)))
        return 0;
    return 1;
}

// ---- run time

int TRV_SearchOperation::Init(TRV_HbkConfig* config, TRV_ConfigObj* profile, TRV_TikaClientManager* tikaManager)
{
    // Set before the rules are initialized, because they receive this operation and can ask it for
    // the manager.
    m_TikaManager = tikaManager;
    return GetSearchRules()->Init(config, GetUserConfig(), profile, this);
}

int TRV_SearchOperation::Evaluate(TRV_FileTask* task, TRV_Event* abortEvent, tagTRV_SEARCH_RESULT* result) const
{
    if (!result)
        return 0;
    // Every field is reset before the task is checked, so a reused result carries nothing over
    // from the previous entry, even for a null task.
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    result->Status = TRV_SEARCH_STATUS_IDLE;
    result->RuleName[0] = '\0';
    result->MatchData[0] = '\0';
    result->ErrorText[0] = '\0';
    if (!task)
        return 0;
    uint32_t type = task->GetTaskType();
    // In mode 1 a scan task returns 1 with the no-match state, while a directory-enter task goes
    // on to the rules; mode 2 does the reverse. Mode 0 and other task types always reach the
    // rules.
    if ((m_SearchMode == TRV_SEARCH_MODE_DIRS && type == TRV_FILE_TASK_SCAN) ||
        (m_SearchMode == TRV_SEARCH_MODE_FILES && type == TRV_FILE_TASK_DIR_ENTER))
        return 1;
    return GetSearchRules()->DoProcess(task, abortEvent, m_SearchFlags, result) ? 1 : 0;
}

// Counts the actions that apply, without running them. For 5 results, "more than 5" adds 0, "less
// than 10" adds 1 and "exactly 5" adds 1, giving 2.
uint32_t TRV_SearchOperation::GetTriggeredActions(uint32_t count) const
{
    uint32_t triggered = 0;
    for (const TRV_ListItem<TRV_SearchAction*>* node = m_ActionList.GetHead(); node; node = node->m_Next) {
        const TRV_SearchAction* action = node->m_Item;
        // Skipped before the operator is looked at, so an unknown operator in a disabled action
        // does no harm to the count.
        if (!action->GetEnable())
            continue;
        uint32_t trigger = action->GetActionTrigger();
        switch (action->GetActionOperator()) {
        case TRV_SEARCH_ACTION_MORE:
            triggered += count > trigger ? 1 : 0;
            break;
        case TRV_SEARCH_ACTION_LESS:
            triggered += count < trigger ? 1 : 0;
            break;
        case TRV_SEARCH_ACTION_EXACTLY:
            triggered += count == trigger ? 1 : 0;
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchOperation::GetTriggeredActions: invalid action operator - %" PRIu32,
                       action->GetActionOperator());
            // Drops what was counted so far. The caller sees the same 0 as when no condition
            // holds; only the report tells them apart.
            return 0;
        }
    }
    return triggered;
}

// Defined here because the table is a complete type only in this file.
TRV_SettingRange TRV_SearchOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
