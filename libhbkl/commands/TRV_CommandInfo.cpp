/*
 * Holds a command's descriptive data (name, id, type, shortcut, inputs mode and figures of its
 * last run) and moves it to and from a configuration object. Questions about a type are mostly
 * answered from the operation kinds table, through FindType for texts and TRV_OperationHas for
 * flags. Text setters share SetText, which cuts long text to the field and reports it. Deserialize
 * insists on name, id and type and treats the rest as optional.
 */
#include "commands/TRV_CommandInfo.h"

#include <string>

#include "common/TRV_HbkText.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Written into each stored command; Deserialize does not read it back, so it never decides whether
// a command loads.
constexpr const char* kProductVersion = "16.8.24";

constexpr TRV_OperationKind kInvalidType = {0xFFFFFFFFu, "INV", "Invalid Command Type", "Invalid Command Type",
                                           ":/images/errors_16px.png", nullptr, nullptr, 0, 0};

// The task status of a command that never ran (the tasks' "Idle").
constexpr uint32_t kIdleStatus = 10;

// Never yields null, so the text getters can read a field directly. A kind without the
// TRV_OP_COMMAND flag is treated like an unknown type. The reference stays valid after the call,
// as kInvalidType is static.
const TRV_OperationKind& FindType(uint32_t type)
{
    const TRV_OperationKind* kind = TRV_FindOperationKind(type);
    return kind && (kind->Flags & TRV_OP_COMMAND) ? *kind : kInvalidType;
}

// A 0 means the text was cut, not that nothing was stored. The capacity includes the terminator,
// so a field of 32 bytes reports a cut to 31.
int SetText(char* field, uint32_t capacity, const char* text, const char* what)
{
    if (TRV_HbkCopyText(field, capacity, text))
        return 1;
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_CommandInfo: %s cut to %u bytes", what, capacity - 1);
    return 0;
}

}  // namespace

TRV_CommandInfo::TRV_CommandInfo()
    : m_Name{},
      m_Id(TRV_NO_ID),
      m_Type(TRV_NO_ID),
      m_Shortcut{},
      m_InputsMode(TRV_INPUTS_SAVED_LIST),
      m_ExecMode(0),
      m_Running(0),
      m_TaskId(TRV_NO_ID),
      m_ReportId(TRV_NO_ID),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_LastStartDate{},
      m_LastStartTime{},
      m_LastStatus(kIdleStatus)
{
    SetObjectValid(1);
}

TRV_CommandInfo::~TRV_CommandInfo() = default;

const char* TRV_CommandInfo::GetTypeName(uint32_t type)
{
    return FindType(type).Word;
}

const char* TRV_CommandInfo::GetTypeDescrShort(uint32_t type)
{
    return FindType(type).Title;
}

const char* TRV_CommandInfo::GetTypeDescr(uint32_t type)
{
    return FindType(type).LongTitle;
}

const char* TRV_CommandInfo::GetIconName(uint32_t type)
{
    return FindType(type).Icon;
}

const char* TRV_CommandInfo::GetInputsModeName(uint32_t mode)
{
    switch (mode) {
    case TRV_INPUTS_SAVED_LIST:
        return "SAVED-LIST";
    case TRV_INPUTS_USER_PARAMS:
        return "USER-PARAMS";
    case TRV_INPUTS_CURRENT_DIR:
        return "CURRENT-DIR";
    case TRV_INPUTS_FD_LIST:
        return "FD-LIST";
    default:
        return "INV";
    }
}

int TRV_CommandInfo::UsesExternalInputs(uint32_t mode)
{
    // Only these two modes count as external; FD-LIST answers 0, as the saved list does.
    return mode == TRV_INPUTS_USER_PARAMS || mode == TRV_INPUTS_CURRENT_DIR ? 1 : 0;
}

int TRV_CommandInfo::IsAcceptingInputs() const
{
    // The flag marks the exceptions, so a type without it accepts inputs.
    return TRV_OperationHas(m_Type, TRV_OP_NO_INPUTS) ? 0 : 1;
}

int TRV_CommandInfo::IsAnalysisCommand() const
{
    return TRV_OperationHas(m_Type, TRV_OP_BATCH_ANALYSIS);
}

int TRV_CommandInfo::HasResults() const
{
    return TRV_OperationHas(m_Type, TRV_OP_HAS_RESULTS);
}

int TRV_CommandInfo::HasMonitoringCommand() const
{
    return m_Type == TRV_CMD_MONITOR ? 1 : 0;
}

int TRV_CommandInfo::IsCommandGroup() const
{
    return TRV_OperationHas(m_Type, TRV_OP_GROUP);
}

int TRV_CommandInfo::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Every field is attempted even after one fails, and the failure shows in the final result.
    // The &= relies on AddField returning 0 or 1: a result of 2 would clear ok, since 1 & 2 is 0.
    // The running state, execution mode and task id are not stored.
    int ok = 1;
    ok &= object->AddField("FileType", TRV_COMMAND_FILE_TYPE, 1);
    ok &= object->AddField("Version", kProductVersion, 1);
    ok &= object->AddField("Name", m_Name, 1);
    ok &= object->AddField("Id", m_Id, 1);
    ok &= object->AddField("Type", m_Type, 1);
    ok &= object->AddField("Shortcut", m_Shortcut, 1);
    ok &= object->AddField("InputsMode", m_InputsMode, 1);
    ok &= object->AddField("TotalFiles", m_TotalFiles, 1);
    ok &= object->AddField("TotalSpace", m_TotalSpace, 1);
    ok &= object->AddField("LastStartDate", m_LastStartDate, 1);
    ok &= object->AddField("LastStartTime", m_LastStartTime, 1);
    ok &= object->AddField("ReportId", m_ReportId, 1);
    ok &= object->AddField("LastStatus", m_LastStatus, 1);
    // Written only when there are warnings, so a missing field stands for zero; Deserialize
    // depends on this.
    if (m_LastWarnings)
        ok &= object->AddField("LastWarnings", m_LastWarnings, 1);
    return ok ? 1 : 0;
}

int TRV_CommandInfo::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    int32_t fileType = 0;
    // A missing FileType is accepted; one that is present must be readable and match.
    if (object->IsFieldExists("FileType") &&
        (!object->GetField("FileType", &fileType) || fileType != TRV_COMMAND_FILE_TYPE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_INVALID_COMMAND_FILE);
        return 0;
    }
    std::string name;
    uint32_t id = 0;
    uint32_t type = 0;
    // Read into locals first, so an object lacking one of the three leaves this one unchanged.
    if (!object->GetField("Name", &name) || !object->GetField("Id", &id) || !object->GetField("Type", &type))
        return 0;
    // The result is ignored: an overlong name is cut and reported, but the load goes on.
    SetName(name.c_str());
    m_Id = id;
    m_Type = type;
    std::string text;
    if (object->GetField("Shortcut", &text))
        SetShortcut(text.c_str());
    // When present, UseDefaultInputs wins and InputsMode is not looked at: 1 gives
    // TRV_INPUTS_USER_PARAMS, 0 gives TRV_INPUTS_SAVED_LIST.
    int32_t useDefaultInputs = 0;
    if (object->GetField("UseDefaultInputs", &useDefaultInputs))
        m_InputsMode = useDefaultInputs ? TRV_INPUTS_USER_PARAMS : TRV_INPUTS_SAVED_LIST;
    else
        object->GetField("InputsMode", &m_InputsMode);
    object->GetField("TotalFiles", &m_TotalFiles);
    object->GetField("TotalSpace", &m_TotalSpace);
    if (object->GetField("LastStartDate", &text))
        SetLastStartDate(text.c_str());
    if (object->GetField("LastStartTime", &text))
        SetLastStartTime(text.c_str());
    object->GetField("ReportId", &m_ReportId);
    object->GetField("LastStatus", &m_LastStatus);
    // Reset first because Serialize leaves out a zero; without this, reading into a used object
    // could keep the earlier count.
    m_LastWarnings = 0;
    object->GetField("LastWarnings", &m_LastWarnings);
    return 1;
}

int TRV_CommandInfo::SetName(const char* name)
{
    return SetText(m_Name, sizeof(m_Name), name, "Name");
}

int TRV_CommandInfo::SetShortcut(const char* shortcut)
{
    return SetText(m_Shortcut, sizeof(m_Shortcut), shortcut, "Shortcut");
}

int TRV_CommandInfo::SetLastStartDate(const char* date)
{
    return SetText(m_LastStartDate, sizeof(m_LastStartDate), date, "LastStartDate");
}

int TRV_CommandInfo::SetLastStartTime(const char* time)
{
    return SetText(m_LastStartTime, sizeof(m_LastStartTime), time, "LastStartTime");
}

int TRV_CommandInfo::UpdateStartDateTime()
{
    char date[TRV_MAX_NAME] = {};
    char time[TRV_MAX_NAME] = {};
    // Date and time come from one clock reading, so they cannot fall on different sides of
    // midnight.
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, date, sizeof(date), time,
                         sizeof(time));
    SetLastStartDate(date);
    SetLastStartTime(time);
    return 1;
}

int TRV_CommandInfo::BuildInputsDescription(const TRV_ConfigObj* inputDirs, const TRV_ConfigObj* /*inputFiles*/,
                                            char* destination, uint32_t capacity)
{
    constexpr size_t kWorkLength = 260;
    constexpr uint32_t kShortLength = 128;
    // Directories alone decide the text; without them the description is "NA" and the result 0,
    // even when there are input files.
    if (!inputDirs || !inputDirs->GetFieldCount()) {
        TRV_StrnCpy(destination, "NA", capacity);
        return 0;
    }
    std::string work;
    for (const TRV_Field* field = inputDirs->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!work.empty())
            work += ';';
        work += field->GetName() ? field->GetName() : "";
        // Checked after each append, which bounds the work on long lists, as the text is shortened
        // to 128 anyway. With names of 100 characters the length grows 100, 201, 302, and the loop
        // ends after the third.
        if (work.size() > kWorkLength)
            break;
    }
    TRV_BuildShortName(work.c_str(), kShortLength, destination, capacity);
    return 1;
}
