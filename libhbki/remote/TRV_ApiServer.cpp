#include "remote/TRV_ApiServer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "commands/TRV_Command.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_HbkReporterJob.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonReporter.h"
#include "net/TRV_NetSettings.h"
#include "reportdb/TRV_SqlManager.h"
#include "fs/TRV_PrivateTempFile.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "size/TRV_SizeReport.h"
#include "size/export/TRV_SizeReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// A server product's configuration.
constexpr uint32_t kServerProductType = 23;
constexpr uint32_t kFileFlagsWrite = 20;
constexpr uint32_t kFileFlagsRead = 10;
// The sections SetConfig hands to the server: plain settings with the
// advanced options, the exclude directories and the rules.
constexpr uint32_t kConfigSections = 0x1801;
constexpr uint32_t kStopWait = 10000;
constexpr uint32_t kWaitPoll = 200;
constexpr uint32_t kDetailedResults = 5;

constexpr uint32_t kStatusDone = 1;
constexpr uint32_t kStatusWaiting = 10;
constexpr uint32_t kStatusRunning = 11;
constexpr uint32_t kStatusPaused = 12;
constexpr uint32_t kStatusCanceled = 17;
constexpr uint32_t kStatusDoneWithErrors = 22;

int IsEmpty(const char* text)
{
    return !text || !*text;
}

int InvalidParameter()
{
    TRV_REPORT(TRV_LEVEL_ERROR, "Invalid parameter");
    return TRV_HARBROOK_API_INVALID_PARAM;
}

int IsActive(uint32_t status)
{
    return status == kStatusWaiting || status == kStatusRunning || status == kStatusPaused;
}

// ---- saving a task's results through its engine's report and reporter

struct SaveRequest {
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Profile;
    const char* Downloaded;
    TRV_ApiServer::ReportParams Params;
    // A report file in a format, or the report database when Sql is set.
    const char* ReportPath;
    uint32_t Format;
    TRV_SqlManager* Sql;
};

void Configure(TRV_SearchReporter&, const TRV_ApiServer::ReportParams&) {}
void Configure(TRV_DupReporter&, const TRV_ApiServer::ReportParams&) {}
void Configure(TRV_MonReporter&, const TRV_ApiServer::ReportParams&) {}
void Configure(TRV_ClsReporter& reporter, const TRV_ApiServer::ReportParams& params)
{
    reporter.SetExportLevels(params.ExportLevels);
    reporter.SetFilesPerClass(params.FilesPerClass);
}
void Configure(TRV_SizeReporter& reporter, const TRV_ApiServer::ReportParams& params)
{
    reporter.SetExportLevels(params.ExportLevels);
    reporter.SetFilesPerDir(params.FilesPerDir);
}

template <class Report, class Reporter>
int SaveResults(const SaveRequest& request)
{
    Report report(request.Config, request.UserConfig, request.Profile);
    uint32_t error = 0;
    if (!report.Load(request.Downloaded, 1, nullptr, &error))
        return TRV_HARBROOK_API_FILE_ERROR;
    if (!IsEmpty(request.Params.Title))
        report.SetReportTitle(request.Params.Title);
    if (!IsEmpty(request.Params.Label))
        report.SetLabel(request.Params.Label);
    if (!IsEmpty(request.Params.HostName))
        report.SetHostName(request.Params.HostName);
    if (request.Sql) {
        uint32_t reportId = 0;
        if (request.Sql->IsReportExists(report.GetType(), report.GetDate(), report.GetTime(), report.GetHostName(),
                                        &reportId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Report is already in the database.");
            return TRV_HARBROOK_API_EXISTS;
        }
    }
    Reporter reporter(request.Config, request.UserConfig, request.Profile);
    if (!request.Sql)
        reporter.SetFileFlags(kFileFlagsWrite);
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    Configure(reporter, request.Params);
    int started = request.Sql
                      ? reporter.StartProcess(request.Sql, &report, TRV_NO_ID, TRV_HBK_REPORTER_SQL_SAVE)
                      : reporter.StartExport(&report, request.Format, kDetailedResults, request.ReportPath);
    if (!started)
        return TRV_HARBROOK_API_FAILED;
    if (reporter.WaitDone() == TRV_HBK_REPORTER_DONE)
        return TRV_HARBROOK_API_OK;
    if (!request.Sql)
        return TRV_HARBROOK_API_FILE_ERROR;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", reporter.GetStatusString());
    return TRV_HARBROOK_API_DATABASE_STORE;
}

// The command types whose results this object saves.
struct ReportKind {
    uint32_t CommandType;
    int (*Save)(const SaveRequest& request);
};
const ReportKind kReportKinds[] = {
    {0, &SaveResults<TRV_SearchReport, TRV_SearchReporter>},
    {2, &SaveResults<TRV_ClsReport, TRV_ClsReporter>},
    {3, &SaveResults<TRV_SizeReport, TRV_SizeReporter>},
    {4, &SaveResults<TRV_DupReport, TRV_DupReporter>},
    {10, &SaveResults<TRV_MonReport, TRV_MonReporter>},
};

const ReportKind* FindReportKind(uint32_t commandType)
{
    for (const ReportKind& kind : kReportKinds) {
        if (kind.CommandType == commandType)
            return &kind;
    }
    return nullptr;
}

// The leading decimal digits of a text (0 without any), held at 2^32 - 1.
uint32_t LeadingNumber(const char* text)
{
    uint64_t value = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > UINT32_MAX)
            return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

TRV_ApiServer::TRV_ApiServer()
    : m_Profile("Params", nullptr), m_Config(kServerProductType), m_UserConfig(&m_Config, &m_Profile)
{
    SetObjectValid(1);
}

TRV_ApiServer::~TRV_ApiServer()
{
    Disconnect();
}

int32_t TRV_ApiServer::GetCommandState(uint32_t taskId, uint32_t processStatus)
{
    if (taskId == TRV_NO_ID)
        return TRV_HARBROOK_STATE_NOT_ACTIVE;
    switch (processStatus) {
    case kStatusWaiting:
        return TRV_HARBROOK_STATE_WAITING;
    case kStatusRunning:
        return TRV_HARBROOK_STATE_RUNNING;
    case kStatusPaused:
        return TRV_HARBROOK_STATE_PAUSED;
    case kStatusDone:
    case kStatusDoneWithErrors:
    case 23:
        return TRV_HARBROOK_STATE_COMPLETED;
    case kStatusCanceled:
        return TRV_HARBROOK_STATE_CANCELED;
    case 0:
    case 24:
        return TRV_HARBROOK_STATE_FAILED;
    default:
        return TRV_HARBROOK_STATE_UNKNOWN;
    }
}

void TRV_ApiServer::Disconnect()
{
    m_Interface.reset();
    m_LoginState = TRV_API_LOGGED_OUT;
    m_HostName[0] = 0;
}

int TRV_ApiServer::CommunicationError()
{
    TRV_REPORT(TRV_LEVEL_ERROR, "Unable to communicate with the Harbrook server");
    return TRV_HARBROOK_API_COMM_ERROR;
}

int TRV_ApiServer::CheckLogin()
{
    if (!m_Interface) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Not connected");
        return TRV_HARBROOK_API_NOT_CONNECTED;
    }
    if (m_LoginState != TRV_API_LOGGED_IN) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Not logged in");
        return TRV_HARBROOK_API_LOGIN_ERROR;
    }
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::CheckCommand(const char* commandName, uint32_t* commandType)
{
    uint32_t status = 0, type = 0, id = 0;
    if (!m_Interface->IsCommandExists(commandName, &status, &type, &id))
        return CommunicationError();
    if (status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Command does not exist - %s", commandName);
        return TRV_HARBROOK_API_NO_COMMAND;
    }
    if (commandType)
        *commandType = type;
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::CheckCommandStatus(const char* commandName, uint32_t* commandType, CommandStatus* status)
{
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, commandType))
        return code;
    return ReadStatus(commandName, status);
}

int TRV_ApiServer::ReadStatus(const char* commandName, CommandStatus* status)
{
    if (!m_Interface->GetCommandStatus(commandName, &status->CommandType, &status->ProcessStatus, &status->TaskId,
                                       &status->ErrorCount, &status->Progress, &status->FileCount,
                                       &status->TotalSpace, &status->ProcessedFiles, &status->ProcessedSpace))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::Connect(const char* host, uint16_t port, uint32_t timeout)
{
    if (IsEmpty(host) || port == 0)
        return InvalidParameter();
    if (m_Interface)
        Disconnect();
    std::unique_ptr<TRV_HarbrookInterface> connection(new TRV_HarbrookInterface(TRV_NetSettings::GetDefaults()));
    uint32_t error = 0;
    if (!connection->IsObjectValid() || !connection->Connect(host, port, timeout, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to Harbrook Server - %s:%u", host, static_cast<unsigned>(port));
        return TRV_HARBROOK_API_CONNECT_ERROR;
    }
    m_Interface = std::move(connection);
    TRV_StrnCpy(m_HostName, host, sizeof(m_HostName));
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::ServerLogin(const char* userName, const char* password)
{
    if (IsEmpty(userName) || IsEmpty(password))
        return InvalidParameter();
    if (!m_Interface) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API not connected");
        return TRV_HARBROOK_API_NOT_CONNECTED;
    }
    m_LoginState = TRV_API_LOGGED_OUT;
    uint32_t loginStatus = 0, userId = 0, permissions = 0;
    if (!m_Interface->Login(userName, password, &loginStatus, &userId, &permissions))
        return CommunicationError();
    if (loginStatus != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Login error");
        return TRV_HARBROOK_API_LOGIN_ERROR;
    }
    if (!m_Interface->GetProductConfig(&m_Config) || !m_Interface->GetUserConfig(0, &m_UserConfig))
        return CommunicationError();
    m_LoginState = TRV_API_LOGGED_IN;
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::GetServerInfo(tagTRV_API_SERVER_INFO* info)
{
    if (!info)
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    memset(info, 0, sizeof(*info));
    uint32_t productType = 0;
    char version[260] = {}, serverHost[260] = {};
    if (!m_Interface->GetServerInfo(&productType, version, serverHost))
        return CommunicationError();
    uint32_t serverStatus = 0, total = 0, running = 0, completed = 0, errors = 0;
    if (!m_Interface->GetCommandsStatus(&serverStatus, &total, &running, &completed, &errors))
        return CommunicationError();
    TRV_StrnCpy(info->HostName, m_HostName, sizeof(info->HostName));
    TRV_StrnCpy(info->ProductVersion, version, sizeof(info->ProductVersion));
    info->ServerStatus = serverStatus == 1 ? 0 : TRV_HARBROOK_API_SERVER_ERROR;
    info->Commands = total;
    info->RunningCommands = running;
    info->CompletedCommands = completed;
    info->ErrorCommands = errors;
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::GetParam(uint32_t param, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return InvalidParameter();
    buffer[0] = 0;
    switch (param) {
    case TRV_HARBROOK_PARAM_REPORT_TITLE:
        TRV_StrnCpy(buffer, m_ReportTitle, size);
        break;
    case TRV_HARBROOK_PARAM_REPORT_LABEL:
        TRV_StrnCpy(buffer, m_ReportLabel, size);
        break;
    case TRV_HARBROOK_PARAM_REPORT_HOST:
        TRV_StrnCpy(buffer, m_ReportHostName, size);
        break;
    case TRV_HARBROOK_PARAM_EXPORT_LEVELS:
        snprintf(buffer, size, "%" PRIu32, m_ExportLevels);
        break;
    case TRV_HARBROOK_PARAM_FILES_PER_CLASS:
        snprintf(buffer, size, "%" PRIu32, m_FilesPerClass);
        break;
    case TRV_HARBROOK_PARAM_FILES_PER_DIR:
        snprintf(buffer, size, "%" PRIu32, m_FilesPerDir);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API: Invalid configuration param type - %" PRId32, static_cast<int32_t>(param));
        return TRV_HARBROOK_API_INVALID_PARAM;
    }
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::SetParam(uint32_t param, const char* value)
{
    if (!value)
        return InvalidParameter();
    switch (param) {
    case TRV_HARBROOK_PARAM_REPORT_TITLE:
        TRV_StrnCpy(m_ReportTitle, value, sizeof(m_ReportTitle));
        break;
    case TRV_HARBROOK_PARAM_REPORT_LABEL:
        TRV_StrnCpy(m_ReportLabel, value, sizeof(m_ReportLabel));
        break;
    case TRV_HARBROOK_PARAM_REPORT_HOST:
        TRV_StrnCpy(m_ReportHostName, value, sizeof(m_ReportHostName));
        break;
    case TRV_HARBROOK_PARAM_EXPORT_LEVELS:
        m_ExportLevels = LeadingNumber(value);
        break;
    case TRV_HARBROOK_PARAM_FILES_PER_CLASS:
        m_FilesPerClass = LeadingNumber(value);
        break;
    case TRV_HARBROOK_PARAM_FILES_PER_DIR:
        m_FilesPerDir = LeadingNumber(value);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API: Invalid configuration param type - %" PRId32, static_cast<int32_t>(param));
        return TRV_HARBROOK_API_INVALID_PARAM;
    }
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::GetConfig(const char* xmlPath)
{
    if (IsEmpty(xmlPath))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    if (!m_Interface->GetUserConfig(0, &m_UserConfig))
        return CommunicationError();
    TRV_XmlExporter exporter(TRV_HBK_PRODUCT_VERSION);
    if (!m_UserConfig.ExportXml(&exporter)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to export server configuration.");
        return TRV_HARBROOK_API_FAILED;
    }
    uint32_t error = 0;
    if (!exporter.SaveFile(xmlPath, kFileFlagsWrite, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save XML configuration file - %s", xmlPath);
        return TRV_HARBROOK_API_FILE_ERROR;
    }
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::SetConfig(const char* xmlPath)
{
    if (IsEmpty(xmlPath))
        return InvalidParameter();
    TRV_XmlParser parser;
    TRV_XmlFile file;
    if (!parser.LoadXmlFile(xmlPath, &file)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load XML configuration file - %s", xmlPath);
        return TRV_HARBROOK_API_FILE_ERROR;
    }
    if (int code = CheckLogin())
        return code;
    if (!m_Interface->GetUserConfig(0, &m_UserConfig))
        return CommunicationError();
    if (!m_UserConfig.ImportXml(&file)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to import XML configuration file - %s", xmlPath);
        return TRV_HARBROOK_API_IMPORT_ERROR;
    }
    if (!m_Interface->SetUserConfig(&m_UserConfig, kConfigSections))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::AddCommand(const char* xmlPath)
{
    if (IsEmpty(xmlPath))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    TRV_Command command(&m_UserConfig);
    if (!command.LoadXml(&m_Profile, xmlPath, kFileFlagsRead)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load XML command file - %s", xmlPath);
        return TRV_HARBROOK_API_COMMAND_FILE_ERROR;
    }
    uint32_t status = 0, type = 0, id = 0;
    if (!m_Interface->IsCommandExists(command.GetName(), &status, &type, &id))
        return CommunicationError();
    if (status == 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Command already exists - %s", command.GetName());
        return TRV_HARBROOK_API_EXISTS;
    }
    if (!m_Interface->ImportCommand(&command))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::UpdateCommand(const char* xmlPath)
{
    if (IsEmpty(xmlPath))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    TRV_Command command(&m_UserConfig);
    if (!command.LoadXml(&m_Profile, xmlPath, kFileFlagsRead)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load XML command file - %s", xmlPath);
        return TRV_HARBROOK_API_COMMAND_FILE_ERROR;
    }
    if (int code = CheckCommand(command.GetName(), nullptr))
        return code;
    if (!m_Interface->SaveCommand(command.GetName(), &command))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::GetCommand(const char* commandName, const char* xmlPath)
{
    if (IsEmpty(commandName) || IsEmpty(xmlPath))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, nullptr))
        return code;
    TRV_Command command(&m_UserConfig);
    if (!m_Interface->GetCommand(commandName, &command))
        return CommunicationError();
    if (!command.ExportXml(xmlPath, kFileFlagsWrite)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save XML file - %s", xmlPath);
        return TRV_HARBROOK_API_FILE_ERROR;
    }
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::FillCommandInfo(const TRV_Command& command, const CommandStatus& status,
                                   tagTRV_API_COMMAND_INFO* info)
{
    TRV_StrnCpy(info->CommandName, command.GetName() ? command.GetName() : "", sizeof(info->CommandName));
    info->CommandType = command.GetType();
    info->CommandState = GetCommandState(status.TaskId, status.ProcessStatus);
    info->Progress = status.Progress;
    info->ErrorCount = status.ErrorCount;
    info->Files = status.FileCount;
    info->TotalSpace = status.TotalSpace;
    info->ProcessedFiles = status.ProcessedFiles;
    info->ProcessedSpace = status.ProcessedSpace;
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::GetCommandInfo(const char* commandName, tagTRV_API_COMMAND_INFO* info)
{
    if (IsEmpty(commandName) || !info)
        return InvalidParameter();
    memset(info, 0, sizeof(*info));
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, nullptr))
        return code;
    TRV_Command command(&m_UserConfig);
    if (!m_Interface->GetCommand(commandName, &command))
        return CommunicationError();
    CommandStatus status;
    if (int code = ReadStatus(command.GetName(), &status))
        return code;
    return FillCommandInfo(command, status, info);
}

int TRV_ApiServer::GetCommandInfoByIndex(uint32_t index, tagTRV_API_COMMAND_INFO* info)
{
    if (!info)
        return InvalidParameter();
    memset(info, 0, sizeof(*info));
    if (int code = CheckLogin())
        return code;
    uint32_t valid = 0;
    if (!m_Interface->IsCommandIndexValid(index, &valid))
        return CommunicationError();
    if (valid != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command index - %" PRId32, static_cast<int32_t>(index));
        return TRV_HARBROOK_API_NO_COMMAND;
    }
    TRV_Command command(&m_UserConfig);
    if (!m_Interface->GetCommandByIndex(index, &command))
        return CommunicationError();
    CommandStatus status;
    if (int code = ReadStatus(command.GetName(), &status))
        return code;
    return FillCommandInfo(command, status, info);
}

int TRV_ApiServer::CopyCommand(const char* commandName, const char* newName)
{
    return CopyOrRename(commandName, newName, &TRV_HarbrookInterface::CopyCommand);
}

int TRV_ApiServer::RenameCommand(const char* commandName, const char* newName)
{
    return CopyOrRename(commandName, newName, &TRV_HarbrookInterface::RenameCommand);
}

int TRV_ApiServer::CopyOrRename(const char* commandName, const char* newName,
                                int (TRV_HarbrookInterface::*operation)(const char*, const char*))
{
    if (IsEmpty(commandName) || IsEmpty(newName))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, nullptr))
        return code;
    uint32_t status = 0, type = 0, id = 0;
    if (!m_Interface->IsCommandExists(newName, &status, &type, &id))
        return CommunicationError();
    if (status == 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Command already exists - %s", newName);
        return TRV_HARBROOK_API_EXISTS;
    }
    if (!((*m_Interface).*operation)(commandName, newName))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::DeleteCommand(const char* commandName)
{
    if (IsEmpty(commandName))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, nullptr))
        return code;
    if (!m_Interface->DeleteCommand(commandName))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::StartCommand(const char* commandName, uint32_t startMode)
{
    if (IsEmpty(commandName))
        return InvalidParameter();
    if (startMode != 0 && startMode != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command start mode - %" PRId32, static_cast<int32_t>(startMode));
        return TRV_HARBROOK_API_INVALID_PARAM;
    }
    CommandStatus status;
    if (int code = CheckCommandStatus(commandName, nullptr, &status))
        return code;
    if (status.ProcessStatus == kStatusRunning || status.ProcessStatus == kStatusPaused ||
        (status.TaskId != TRV_NO_ID && status.ProcessStatus == kStatusWaiting)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - command is already active", commandName);
        return TRV_HARBROOK_API_COMMAND_STATE;
    }
    uint32_t taskId = TRV_NO_ID;
    if (!m_Interface->StartCommand(commandName, startMode, &taskId))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::WaitCommand(const char* commandName, uint32_t timeout, int32_t* state)
{
    if (IsEmpty(commandName) || !state)
        return InvalidParameter();
    *state = TRV_HARBROOK_STATE_UNKNOWN;
    CommandStatus status;
    if (int code = CheckCommandStatus(commandName, nullptr, &status))
        return code;
    uint64_t waited = 0;
    while (status.TaskId != TRV_NO_ID && IsActive(status.ProcessStatus)) {
        uint64_t start = TRV_GetTickCountUs();
        TRV_Sleep(kWaitPoll);
        if (int code = ReadStatus(commandName, &status))
            return code;
        if (status.TaskId == TRV_NO_ID || !IsActive(status.ProcessStatus))
            break;
        waited += (TRV_GetTickCountUs() - start) / 1000;
        if (waited > timeout) {
            *state = GetCommandState(status.TaskId, status.ProcessStatus);
            return TRV_HARBROOK_API_CONNECT_ERROR;
        }
    }
    *state = GetCommandState(status.TaskId, status.ProcessStatus);
    return TRV_HARBROOK_API_OK;
}

template <typename Operation>
int TRV_ApiServer::ControlCommand(const char* commandName, uint32_t neededStatus, const char* refusal,
                                  Operation operation)
{
    if (IsEmpty(commandName))
        return InvalidParameter();
    CommandStatus status;
    if (int code = CheckCommandStatus(commandName, nullptr, &status))
        return code;
    if (status.TaskId == TRV_NO_ID) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - command is not active", commandName);
        return TRV_HARBROOK_API_COMMAND_STATE;
    }
    if (neededStatus ? status.ProcessStatus != neededStatus : !IsActive(status.ProcessStatus)) {
        TRV_REPORT(TRV_LEVEL_ERROR, refusal, commandName);
        return TRV_HARBROOK_API_COMMAND_STATE;
    }
    if (!operation())
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::PauseCommand(const char* commandName)
{
    return ControlCommand(commandName, kStatusRunning, "%s - command is not running",
                          [&] { return m_Interface->PauseCommand(commandName); });
}

int TRV_ApiServer::ResumeCommand(const char* commandName)
{
    return ControlCommand(commandName, kStatusPaused, "%s - command is not paused", [&] {
        uint32_t taskId = TRV_NO_ID;
        return m_Interface->StartCommand(commandName, 1, &taskId);
    });
}

int TRV_ApiServer::StopCommand(const char* commandName)
{
    return ControlCommand(commandName, 0, "%s - command is not active",
                          [&] { return m_Interface->StopCommand(commandName, kStopWait); });
}

int TRV_ApiServer::StopAll()
{
    if (int code = CheckLogin())
        return code;
    if (!m_Interface->StopAllTasks())
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue)
{
    if (IsEmpty(commandName) || timeUnits > 1 || timeValue == 0)
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, nullptr))
        return code;
    if (!m_Interface->ScheduleCommand(commandName, timeUnits, timeValue))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::UnscheduleCommand(const char* commandName)
{
    if (IsEmpty(commandName))
        return InvalidParameter();
    if (int code = CheckLogin())
        return code;
    if (int code = CheckCommand(commandName, nullptr))
        return code;
    if (!m_Interface->UnscheduleCommand(commandName))
        return CommunicationError();
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::DownloadResults(uint32_t taskId, const std::string& localPath, uint32_t* error)
{
    uint32_t reportId = TRV_NO_ID, reportStatus = 0, totalFiles = 0;
    char remote[260] = {};
    if (!m_Interface->GetTaskReportInfo(taskId, &reportId, &reportStatus, &totalFiles, remote)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ApiServer::DownloadResults: Cannot get remote task file name for task - %" PRId32,
                   static_cast<int32_t>(taskId));
        return TRV_HARBROOK_API_COMM_ERROR;
    }
    if (reportId == TRV_NO_ID || reportStatus != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ApiServer::DownloadResults: Cannot access report file for task - %" PRId32,
                   static_cast<int32_t>(taskId));
        return TRV_HARBROOK_API_FAILED;
    }
    if (localPath.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ApiServer::BuildTaskFileName: cannot access temp directory");
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ApiServer::DownloadResults: Cannot build local task file name for task - %" PRId32,
                   static_cast<int32_t>(taskId));
        return TRV_HARBROOK_API_FAILED;
    }
    if (!m_Interface->GetNetTransport()->DownloadFile(remote, localPath.c_str(), 16384, 6, error, nullptr, nullptr,
                                                      nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ApiServer::DownloadResults: Cannot download task results file.");
        return TRV_HARBROOK_API_COMM_ERROR;
    }
    return TRV_HARBROOK_API_OK;
}

int TRV_ApiServer::CheckResults(const char* commandName, uint32_t* commandType, uint32_t* taskId)
{
    CommandStatus status;
    if (int code = CheckCommandStatus(commandName, commandType, &status))
        return code;
    if (status.TaskId == TRV_NO_ID) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - command is not active", commandName);
        return TRV_HARBROOK_API_COMMAND_STATE;
    }
    if (status.ProcessStatus != kStatusDone && status.ProcessStatus != kStatusCanceled &&
        status.ProcessStatus != kStatusDoneWithErrors) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - command is not ready", commandName);
        return TRV_HARBROOK_API_COMMAND_STATE;
    }
    if (!FindReportKind(*commandType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - command produces no results", commandName);
        return TRV_HARBROOK_API_COMMAND_STATE;
    }
    *taskId = status.TaskId;
    return TRV_HARBROOK_API_OK;
}

TRV_ApiServer::ReportParams TRV_ApiServer::GetReportParams() const
{
    return {m_ReportTitle, m_ReportLabel, m_ReportHostName, m_ExportLevels, m_FilesPerClass, m_FilesPerDir};
}

int TRV_ApiServer::SaveReport(const char* commandName, const char* reportPath, uint32_t format)
{
    if (IsEmpty(commandName) || IsEmpty(reportPath))
        return InvalidParameter();
    uint32_t commandType = 0, taskId = TRV_NO_ID;
    if (int code = CheckResults(commandName, &commandType, &taskId))
        return code;
    // The copy lives in a private directory and goes on every path.
    TRV_PrivateTempFile downloaded("harbrook_task_", std::to_string(taskId) + ".qrp");
    uint32_t error = 0;
    if (int code = DownloadResults(taskId, downloaded.IsMade() ? downloaded.GetPath() : std::string(), &error))
        return code;
    SaveRequest request{&m_Config, &m_UserConfig, &m_Profile, downloaded.GetPath().c_str(), GetReportParams(),
                        reportPath, format, nullptr};
    return FindReportKind(commandType)->Save(request);
}

int TRV_ApiServer::SaveToDatabase(const char* commandName, const char* dataSource, const char* user,
                                  const char* password)
{
    if (IsEmpty(commandName) || IsEmpty(dataSource) || IsEmpty(user) || IsEmpty(password))
        return InvalidParameter();
    uint32_t commandType = 0, taskId = TRV_NO_ID;
    if (int code = CheckResults(commandName, &commandType, &taskId))
        return code;
    TRV_PrivateTempFile downloaded("harbrook_task_", std::to_string(taskId) + ".qrp");
    uint32_t error = 0;
    if (int code = DownloadResults(taskId, downloaded.IsMade() ? downloaded.GetPath() : std::string(), &error))
        return code;
    TRV_SqlManager sql(&m_Config, &m_UserConfig, &m_Profile);
    char errorText[4096] = {};
    if (!sql.Connect(dataSource, user, password, errorText, sizeof(errorText))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the specified ODBC data source.");
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", errorText);
        return TRV_HARBROOK_API_DATABASE_CONNECT;
    }
    SaveRequest request{&m_Config, &m_UserConfig, &m_Profile, downloaded.GetPath().c_str(), GetReportParams(),
                        nullptr, 0, &sql};
    return FindReportKind(commandType)->Save(request);
}
