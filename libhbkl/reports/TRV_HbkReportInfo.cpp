#include "reports/TRV_HbkReportInfo.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "digest/TRV_SigSha1.h"
#include "fs/TRV_Users.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* KEY_REPORT_TYPE = "ReportType";
constexpr const char* KEY_REPORT_ID = "ReportId";
constexpr const char* KEY_PARENT_REPORT_ID = "ParentReportId";
constexpr const char* KEY_GLOBAL_ID = "GlobalId";
constexpr const char* KEY_COMMAND_ID = "CommandId";
constexpr const char* KEY_REPORT_STATUS = "ReportStatus";
constexpr const char* KEY_ABS_TIME = "AbsTime";
constexpr const char* KEY_DATE = "Date";
constexpr const char* KEY_TIME = "Time";
constexpr const char* KEY_VERSION = "Version";
constexpr const char* KEY_ERROR_COUNT = "ErrorCount";
constexpr const char* KEY_PROCESS_STATUS = "ProcessStatus";
constexpr const char* KEY_STATUS_STRING = "StatusString";
constexpr const char* KEY_TOTAL_DIRS = "TotalDirs";
constexpr const char* KEY_TOTAL_FILES = "TotalFiles";
constexpr const char* KEY_TOTAL_SPACE = "TotalSpace";
constexpr const char* KEY_PROCESSED_FILES = "ProcessedFiles";
constexpr const char* KEY_PROCESSED_SPACE = "ProcessedSpace";
constexpr const char* KEY_RESULT_FILES = "ResultFiles";
constexpr const char* KEY_RESULT_SPACE = "ResultSpace";
constexpr const char* KEY_EXCLUDED_DIRS = "ExcludedDirs";
constexpr const char* KEY_EXCLUDED_FILES = "ExcludedFiles";
constexpr const char* KEY_EXCLUDED_SPACE = "ExcludedSpace";
constexpr const char* KEY_DATA_STRING = "DataString";
constexpr const char* KEY_REPORT_TITLE = "ReportTitle";
constexpr const char* KEY_COMMAND_NAME = "CommandName";
constexpr const char* KEY_LABEL = "Label";
constexpr const char* KEY_HOST_NAME = "HostName";
constexpr const char* KEY_USER_NAME = "UserName";
constexpr const char* KEY_START_TIME = "StartTime";
constexpr const char* KEY_STOP_TIME = "StopTime";
constexpr const char* KEY_PROCESS_TIME = "ProcessTime";
constexpr const char* KEY_FILES_PER_SEC = "FilesPerSec";
constexpr const char* KEY_MB_PER_SEC = "MBPerSec";
constexpr const char* KEY_SHOW_USERS = "ShowUsers";
constexpr const char* KEY_INPUT_SIGNATURE = "InputSignature";
constexpr const char* KEY_INPUT_DESCRIPTION = "InputDescription";
constexpr const char* KEY_RESULTS_SIGNATURE = "ResultsSignature";

constexpr const char* KEY_FILE_TYPE = "FileType";
constexpr const char* KEY_INPUT_DIR_FORMAT = "InputDir_%" PRIu32;
constexpr const char* KEY_INPUT_FILE_FORMAT = "InputFile_%" PRIu32;
constexpr const char* KEY_INPUT_DIR = "InputDir";
constexpr const char* KEY_INPUT_FILE = "InputFile";

constexpr const char* OBJECT_REPORT_INFO = "ReportInfo";
constexpr const char* OBJECT_RESULTS = "Results";

// Longest text hashed into the global id.
constexpr size_t GLOBAL_ID_TEXT = 4096;

}  // namespace

TRV_HbkReportInfo::TRV_HbkReportInfo()
    : m_ReportType(TRV_NO_ID),
      m_ReportId(0),
      m_ParentReportId(TRV_NO_ID),
      m_CommandId(0),
      m_ReportStatus(TRV_REPORT_STATUS_LOADING),
      m_AbsTime(0),
      m_Saved(0),
      m_Loaded(0),
      m_Changed(0),
      m_ShowUsers(0),
      m_Date{},
      m_Time{},
      m_GlobalId{},
      m_Version{},
      m_HostName{},
      m_UserName{},
      m_ReportTitle{},
      m_CommandName{},
      m_Label{},
      m_InputSignature{},
      m_InputDescription{},
      m_ResultsSignature{},
      m_DataString{},
      m_TotalDirs(0),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_ProcessedFiles(0),
      m_ProcessedSpace(0),
      m_ExcludedDirs(0),
      m_ExcludedFiles(0),
      m_ExcludedSpace(0),
      m_ResultFiles(0),
      m_ResultSpace(0),
      m_FilterFiles(0),
      m_FilterSpace(0),
      m_StartTime(0),
      m_StopTime(0),
      m_ProcessTime(0),
      m_FilesPerSec(0),
      m_MBPerSec(0),
      m_ErrorCount(0),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_StatusString{},
      m_Results(OBJECT_RESULTS, nullptr)
{
    SetObjectValid(m_Results.IsObjectValid() ? 1 : 0);
}

TRV_HbkReportInfo::TRV_HbkReportInfo(const TRV_HbkReportInfo& other)
    : TRV_Object(other),
      m_ReportType(other.m_ReportType),
      m_ReportId(other.m_ReportId),
      m_ParentReportId(other.m_ParentReportId),
      m_CommandId(other.m_CommandId),
      m_ReportStatus(other.m_ReportStatus),
      m_AbsTime(other.m_AbsTime),
      m_Saved(other.m_Saved),
      m_Loaded(other.m_Loaded),
      m_Changed(other.m_Changed),
      m_ShowUsers(other.m_ShowUsers),
      m_TotalDirs(other.m_TotalDirs),
      m_TotalFiles(other.m_TotalFiles),
      m_TotalSpace(other.m_TotalSpace),
      m_ProcessedFiles(other.m_ProcessedFiles),
      m_ProcessedSpace(other.m_ProcessedSpace),
      m_ExcludedDirs(other.m_ExcludedDirs),
      m_ExcludedFiles(other.m_ExcludedFiles),
      m_ExcludedSpace(other.m_ExcludedSpace),
      m_ResultFiles(other.m_ResultFiles),
      m_ResultSpace(other.m_ResultSpace),
      m_FilterFiles(other.m_FilterFiles),
      m_FilterSpace(other.m_FilterSpace),
      m_StartTime(other.m_StartTime),
      m_StopTime(other.m_StopTime),
      m_ProcessTime(other.m_ProcessTime),
      m_FilesPerSec(other.m_FilesPerSec),
      m_MBPerSec(other.m_MBPerSec),
      m_ErrorCount(other.m_ErrorCount),
      m_ProcessStatus(other.m_ProcessStatus),
      m_Results(other.m_Results)
{
    memcpy(m_Date, other.m_Date, sizeof(m_Date));
    memcpy(m_Time, other.m_Time, sizeof(m_Time));
    memcpy(m_GlobalId, other.m_GlobalId, sizeof(m_GlobalId));
    memcpy(m_Version, other.m_Version, sizeof(m_Version));
    memcpy(m_HostName, other.m_HostName, sizeof(m_HostName));
    memcpy(m_UserName, other.m_UserName, sizeof(m_UserName));
    memcpy(m_ReportTitle, other.m_ReportTitle, sizeof(m_ReportTitle));
    memcpy(m_CommandName, other.m_CommandName, sizeof(m_CommandName));
    memcpy(m_Label, other.m_Label, sizeof(m_Label));
    memcpy(m_InputSignature, other.m_InputSignature, sizeof(m_InputSignature));
    memcpy(m_InputDescription, other.m_InputDescription, sizeof(m_InputDescription));
    memcpy(m_ResultsSignature, other.m_ResultsSignature, sizeof(m_ResultsSignature));
    memcpy(m_DataString, other.m_DataString, sizeof(m_DataString));
    memcpy(m_StatusString, other.m_StatusString, sizeof(m_StatusString));
    SetObjectValid(m_Results.IsObjectValid() ? 1 : 0);
}

TRV_HbkReportInfo& TRV_HbkReportInfo::operator=(const TRV_HbkReportInfo& other)
{
    if (this == &other)
        return *this;
    m_ReportType = other.m_ReportType;
    m_ReportId = other.m_ReportId;
    m_ParentReportId = other.m_ParentReportId;
    m_CommandId = other.m_CommandId;
    m_ReportStatus = other.m_ReportStatus;
    m_AbsTime = other.m_AbsTime;
    m_Saved = other.m_Saved;
    m_Loaded = other.m_Loaded;
    m_Changed = other.m_Changed;
    m_ShowUsers = other.m_ShowUsers;
    memcpy(m_Date, other.m_Date, sizeof(m_Date));
    memcpy(m_Time, other.m_Time, sizeof(m_Time));
    memcpy(m_GlobalId, other.m_GlobalId, sizeof(m_GlobalId));
    memcpy(m_Version, other.m_Version, sizeof(m_Version));
    memcpy(m_HostName, other.m_HostName, sizeof(m_HostName));
    memcpy(m_UserName, other.m_UserName, sizeof(m_UserName));
    memcpy(m_ReportTitle, other.m_ReportTitle, sizeof(m_ReportTitle));
    memcpy(m_CommandName, other.m_CommandName, sizeof(m_CommandName));
    memcpy(m_Label, other.m_Label, sizeof(m_Label));
    memcpy(m_InputSignature, other.m_InputSignature, sizeof(m_InputSignature));
    memcpy(m_InputDescription, other.m_InputDescription, sizeof(m_InputDescription));
    memcpy(m_ResultsSignature, other.m_ResultsSignature, sizeof(m_ResultsSignature));
    memcpy(m_DataString, other.m_DataString, sizeof(m_DataString));
    m_TotalDirs = other.m_TotalDirs;
    m_TotalFiles = other.m_TotalFiles;
    m_TotalSpace = other.m_TotalSpace;
    m_ProcessedFiles = other.m_ProcessedFiles;
    m_ProcessedSpace = other.m_ProcessedSpace;
    m_ExcludedDirs = other.m_ExcludedDirs;
    m_ExcludedFiles = other.m_ExcludedFiles;
    m_ExcludedSpace = other.m_ExcludedSpace;
    m_ResultFiles = other.m_ResultFiles;
    m_ResultSpace = other.m_ResultSpace;
    m_FilterFiles = other.m_FilterFiles;
    m_FilterSpace = other.m_FilterSpace;
    m_StartTime = other.m_StartTime;
    m_StopTime = other.m_StopTime;
    m_ProcessTime = other.m_ProcessTime;
    m_FilesPerSec = other.m_FilesPerSec;
    m_MBPerSec = other.m_MBPerSec;
    m_ErrorCount = other.m_ErrorCount;
    m_ProcessStatus = other.m_ProcessStatus;
    memcpy(m_StatusString, other.m_StatusString, sizeof(m_StatusString));
    m_Results.SetContent(&other.m_Results);
    return *this;
}

TRV_HbkReportInfo::~TRV_HbkReportInfo() = default;

int TRV_HbkReportInfo::SetDate(const char* text)
{
    return TRV_StrnCpy(m_Date, text, sizeof(m_Date));
}

int TRV_HbkReportInfo::SetTime(const char* text)
{
    return TRV_StrnCpy(m_Time, text, sizeof(m_Time));
}

int TRV_HbkReportInfo::SetGlobalId(const char* text)
{
    return TRV_StrnCpy(m_GlobalId, text, sizeof(m_GlobalId));
}

int TRV_HbkReportInfo::SetVersion(const char* text)
{
    return TRV_StrnCpy(m_Version, text, sizeof(m_Version));
}

int TRV_HbkReportInfo::SetHostName(const char* text)
{
    return TRV_StrnCpy(m_HostName, text, sizeof(m_HostName));
}

int TRV_HbkReportInfo::SetUserName(const char* text)
{
    return TRV_StrnCpy(m_UserName, text, sizeof(m_UserName));
}

int TRV_HbkReportInfo::SetReportTitle(const char* text)
{
    return TRV_StrnCpy(m_ReportTitle, text, sizeof(m_ReportTitle));
}

int TRV_HbkReportInfo::SetCommandName(const char* text)
{
    return TRV_StrnCpy(m_CommandName, text, sizeof(m_CommandName));
}

int TRV_HbkReportInfo::SetLabel(const char* text)
{
    return TRV_StrnCpy(m_Label, text, sizeof(m_Label));
}

int TRV_HbkReportInfo::SetInputSignature(const char* text)
{
    return TRV_StrnCpy(m_InputSignature, text, sizeof(m_InputSignature));
}

int TRV_HbkReportInfo::SetInputDescription(const char* text)
{
    return TRV_StrnCpy(m_InputDescription, text, sizeof(m_InputDescription));
}

int TRV_HbkReportInfo::SetResultsSignature(const char* text)
{
    return TRV_StrnCpy(m_ResultsSignature, text, sizeof(m_ResultsSignature));
}

int TRV_HbkReportInfo::SetDataString(const char* text)
{
    return TRV_StrnCpy(m_DataString, text, sizeof(m_DataString));
}

void TRV_HbkReportInfo::AddStatusResults()
{
    auto set = [this](const char* name, const char* value) {
        m_Results.DeleteField(name);
        m_Results.AddField(name, value, 1);
    };
    if (m_StatusString[0])
        set("Status", m_StatusString);
    if (m_ErrorCount)
        set("Errors", std::to_string(m_ErrorCount).c_str());
}

int TRV_HbkReportInfo::SetStatusString(const char* text)
{
    return TRV_StrnCpy(m_StatusString, text, sizeof(m_StatusString));
}

int TRV_HbkReportInfo::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    int ok = object->AddField(KEY_REPORT_TYPE, m_ReportType, 0) && object->AddField(KEY_REPORT_ID, m_ReportId, 0) &&
             object->AddField(KEY_PARENT_REPORT_ID, m_ParentReportId, 0) &&
             object->AddField(KEY_GLOBAL_ID, m_GlobalId, 0) && object->AddField(KEY_COMMAND_ID, m_CommandId, 0) &&
             object->AddField(KEY_REPORT_STATUS, m_ReportStatus, 0) && object->AddField(KEY_ABS_TIME, m_AbsTime, 0) &&
             object->AddField(KEY_DATE, m_Date, 0) && object->AddField(KEY_TIME, m_Time, 0) &&
             object->AddField(KEY_ERROR_COUNT, m_ErrorCount, 0) &&
             object->AddField(KEY_PROCESS_STATUS, m_ProcessStatus, 0) &&
             object->AddField(KEY_STATUS_STRING, m_StatusString, 0) &&
             object->AddField(KEY_TOTAL_DIRS, m_TotalDirs, 0) && object->AddField(KEY_TOTAL_FILES, m_TotalFiles, 0) &&
             object->AddField(KEY_TOTAL_SPACE, m_TotalSpace, 0) &&
             object->AddField(KEY_PROCESSED_FILES, m_ProcessedFiles, 0) &&
             object->AddField(KEY_PROCESSED_SPACE, m_ProcessedSpace, 0) &&
             object->AddField(KEY_RESULT_FILES, m_ResultFiles, 0) &&
             object->AddField(KEY_RESULT_SPACE, m_ResultSpace, 0) &&
             object->AddField(KEY_EXCLUDED_DIRS, m_ExcludedDirs, 0) &&
             object->AddField(KEY_EXCLUDED_FILES, m_ExcludedFiles, 0) &&
             object->AddField(KEY_EXCLUDED_SPACE, m_ExcludedSpace, 0) &&
             object->AddField(KEY_DATA_STRING, m_DataString, 0) &&
             object->AddField(KEY_REPORT_TITLE, m_ReportTitle, 0) &&
             object->AddField(KEY_COMMAND_NAME, m_CommandName, 0) && object->AddField(KEY_LABEL, m_Label, 0) &&
             object->AddField(KEY_HOST_NAME, m_HostName, 0) && object->AddField(KEY_USER_NAME, m_UserName, 0) &&
             object->AddField(KEY_START_TIME, m_StartTime, 0) && object->AddField(KEY_STOP_TIME, m_StopTime, 0) &&
             object->AddField(KEY_PROCESS_TIME, m_ProcessTime, 0) &&
             object->AddField(KEY_FILES_PER_SEC, m_FilesPerSec, 0) &&
             object->AddField(KEY_MB_PER_SEC, m_MBPerSec, 0) && object->AddField(KEY_SHOW_USERS, m_ShowUsers, 0) &&
             object->AddField(KEY_INPUT_SIGNATURE, m_InputSignature, 0) &&
             object->AddField(KEY_INPUT_DESCRIPTION, m_InputDescription, 0) &&
             object->AddField(KEY_RESULTS_SIGNATURE, m_ResultsSignature, 0);
    return ok ? 1 : 0;
}

int TRV_HbkReportInfo::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField(KEY_REPORT_TYPE, &m_ReportType);
    object->GetField(KEY_REPORT_ID, &m_ReportId);
    object->GetField(KEY_PARENT_REPORT_ID, &m_ParentReportId);
    object->GetField(KEY_GLOBAL_ID, m_GlobalId, sizeof(m_GlobalId));
    object->GetField(KEY_COMMAND_ID, &m_CommandId);
    object->GetField(KEY_REPORT_STATUS, &m_ReportStatus);
    object->GetField(KEY_ABS_TIME, &m_AbsTime);
    object->GetField(KEY_DATE, m_Date, sizeof(m_Date));
    object->GetField(KEY_TIME, m_Time, sizeof(m_Time));
    object->GetField(KEY_VERSION, m_Version, sizeof(m_Version));
    object->GetField(KEY_ERROR_COUNT, &m_ErrorCount);
    object->GetField(KEY_PROCESS_STATUS, &m_ProcessStatus);
    object->GetField(KEY_STATUS_STRING, m_StatusString, sizeof(m_StatusString));
    object->GetField(KEY_TOTAL_DIRS, &m_TotalDirs);
    object->GetField(KEY_TOTAL_FILES, &m_TotalFiles);
    object->GetField(KEY_TOTAL_SPACE, &m_TotalSpace);
    object->GetField(KEY_PROCESSED_FILES, &m_ProcessedFiles);
    object->GetField(KEY_PROCESSED_SPACE, &m_ProcessedSpace);
    object->GetField(KEY_RESULT_FILES, &m_ResultFiles);
    object->GetField(KEY_RESULT_SPACE, &m_ResultSpace);
    object->GetField(KEY_EXCLUDED_DIRS, &m_ExcludedDirs);
    object->GetField(KEY_EXCLUDED_FILES, &m_ExcludedFiles);
    object->GetField(KEY_EXCLUDED_SPACE, &m_ExcludedSpace);
    object->GetField(KEY_DATA_STRING, m_DataString, sizeof(m_DataString));
    object->GetField(KEY_REPORT_TITLE, m_ReportTitle, sizeof(m_ReportTitle));
    object->GetField(KEY_COMMAND_NAME, m_CommandName, sizeof(m_CommandName));
    object->GetField(KEY_LABEL, m_Label, sizeof(m_Label));
    object->GetField(KEY_HOST_NAME, m_HostName, sizeof(m_HostName));
    object->GetField(KEY_USER_NAME, m_UserName, sizeof(m_UserName));
    object->GetField(KEY_START_TIME, &m_StartTime);
    object->GetField(KEY_STOP_TIME, &m_StopTime);
    object->GetField(KEY_PROCESS_TIME, &m_ProcessTime);
    object->GetField(KEY_FILES_PER_SEC, &m_FilesPerSec);
    object->GetField(KEY_MB_PER_SEC, &m_MBPerSec);
    object->GetField(KEY_SHOW_USERS, &m_ShowUsers);
    object->GetField(KEY_INPUT_SIGNATURE, m_InputSignature, sizeof(m_InputSignature));
    object->GetField(KEY_INPUT_DESCRIPTION, m_InputDescription, sizeof(m_InputDescription));
    object->GetField(KEY_RESULTS_SIGNATURE, m_ResultsSignature, sizeof(m_ResultsSignature));
    return 1;
}

int TRV_HbkReportInfo::SerializeReportState(TRV_ConfigObj* object, uint32_t fileType, const char* version,
                                            const TRV_List<uint32_t>* inputs) const
{
    if (!object)
        return 0;
    object->AddField(KEY_FILE_TYPE, fileType, 0);
    object->AddField(KEY_VERSION, version ? version : "", 0);
    if (!Serialize(object))
        return 0;
    if (!inputs)
        return 1;
    uint32_t dirs = 0;
    uint32_t files = 0;
    for (const TRV_ListItem<uint32_t>* node = inputs->GetHead(); node; node = node->m_Next) {
        char key[64];
        if (node->m_Item == TRV_INPUT_FILE)
            snprintf(key, sizeof(key), KEY_INPUT_FILE_FORMAT, ++files);
        else
            snprintf(key, sizeof(key), KEY_INPUT_DIR_FORMAT, ++dirs);
        object->AddField(key, node->m_Name ? node->m_Name : "", 0);
    }
    return 1;
}

int TRV_HbkReportInfo::DeserializeReportState(const TRV_ConfigObj* object, uint32_t* fileType, char* version,
                                              TRV_List<uint32_t>* inputs)
{
    if (!object)
        return 0;
    if (fileType)
        object->GetField(KEY_FILE_TYPE, fileType);
    if (version)
        object->GetField(KEY_VERSION, version, TRV_REPORT_TEXT);
    if (!Deserialize(object))
        return 0;
    if (!inputs)
        return 1;
    inputs->Clear();
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        const char* name = field->GetName();
        if (!name || field->IsConfigObj())
            continue;
        const char* value = field->GetValue() ? field->GetValue() : "";
        if (strstr(name, KEY_INPUT_DIR))
            inputs->AddItemToTail(TRV_INPUT_DIRECTORY, value);
        else if (strstr(name, KEY_INPUT_FILE))
            inputs->AddItemToTail(TRV_INPUT_FILE, value);
    }
    return 1;
}

int TRV_HbkReportInfo::SetContent(const TRV_HbkReportInfo* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj object(OBJECT_REPORT_INFO, nullptr);
    if (!object.IsObjectValid() || !other->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

TRV_HbkReportInfo* TRV_HbkReportInfo::Clone() const
{
    auto* copy = new (std::nothrow) TRV_HbkReportInfo();
    if (!copy)
        return nullptr;
    if (!copy->IsObjectValid() || !copy->SetContent(this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int TRV_HbkReportInfo::BuildGlobalReportId()
{
    char text[GLOBAL_ID_TEXT];
    snprintf(text, sizeof(text), "HBK_%" PRIu32 "_%" PRIu64 "_%" PRIu64 "_%" PRIu64 "_%s_%s_%s_%s", m_ReportType,
             m_AbsTime, m_StartTime, m_StopTime, m_HostName, m_UserName, m_CommandName, m_InputSignature);
    TRV_SigSha1 sha;
    sha.Init();
    sha.Update(text);
    sha.Finish();
    sha.BuildSigString(m_GlobalId, sizeof(m_GlobalId));
    return 1;
}

int TRV_HbkReportInfo::BuildDataString(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 1;
    if (m_DataString[0]) {
        TRV_StrnCpy(buffer, m_DataString, size);
        return 1;
    }
    char space[64];
    TRV_FormatSize(m_TotalSpace, space, sizeof(space));
    snprintf(buffer, size, "%" PRIu32 " File%s, %s", m_TotalFiles, m_TotalFiles == 1 ? "" : "s", space);
    return 1;
}

int TRV_HbkReportInfo::IsLocal() const
{
    char host[TRV_MAX_NAME] = {};
    if (!TRV_GetHostName(host, sizeof(host)))
        return 0;
    return strcmp(host, m_HostName) == 0 ? 1 : 0;
}

int TRV_HbkReportInfo::IsCurrent() const
{
    tagTRV_DATE today{};
    char text[TRV_REPORT_SHORT_TEXT] = {};
    if (!TRV_GetCurrentDate(&today) || !TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, text, sizeof(text)))
        return 0;
    return strcmp(text, m_Date) == 0 ? 1 : 0;
}

int TRV_HbkReportInfo::IsSameDataProcessed(const TRV_HbkReportInfo* other) const
{
    if (!other)
        return 0;
    return m_CommandId == other->m_CommandId && strcmp(m_HostName, other->m_HostName) == 0 &&
                   strcmp(m_InputSignature, other->m_InputSignature) == 0
               ? 1
               : 0;
}

uint32_t TRV_HbkReportInfo::GetRepStatus() const
{
    switch (m_ProcessStatus) {
    case TRV_STATUS_COMPLETED:
        return 3;
    case TRV_STATUS_CANCELED:
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
        return 4;
    // A failed run is an error like an aborted one.
    case TRV_STATUS_FAILED:
    case TRV_STATUS_ABORTED:
        return 5;
    default:
        return 7;
    }
}

int TRV_HbkReportInfo::Show() const
{
    char time[64] = {};
    TRV_FormatAbsTime(m_AbsTime, time, sizeof(time));
    printf("%-3" PRIu32 " %-20s %-24s %-24s %-16s %s\n", m_ReportId, time, TRV_HbkGetReportTypeDescr(m_ReportType),
           m_CommandName, m_HostName, m_InputDescription);
    return 1;
}

int TRV_HbkReportInfo::ShowResults() const
{
    for (const TRV_Field* field = m_Results.GetFieldList()->GetHead(); field; field = field->GetNext()) {
        printf("%-40s - %s\n", field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : "");
    }
    return 1;
}
