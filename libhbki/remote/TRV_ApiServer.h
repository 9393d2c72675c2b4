// One server connected through the C API (TRV_HarbrookApi.h): its interface
// object and the short, fixed sequence of remote operations with argument,
// state and login checks behind each C function, answered with the API's
// result codes (0 or 301 to 318, each failure reported at level 5). Also
// keeps the six report parameters a caller sets and the configurations the
// last login fetched. Owned by the API system (TRV_ApiSystem); used by one
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"
#include "remote/TRV_HarbrookApi.h"
#include "remote/TRV_HarbrookInterface.h"

class TRV_Command;
class TRV_HbkReport;
class TRV_SqlManager;

// The login states of a server object.
constexpr uint32_t TRV_API_LOGGED_IN = 1;
constexpr uint32_t TRV_API_LOGGED_OUT = 10;

class TRV_ApiServer : public TRV_Object {
public:
    TRV_ApiServer();
    ~TRV_ApiServer() override;
    TRV_ApiServer(const TRV_ApiServer&) = delete;
    TRV_ApiServer& operator=(const TRV_ApiServer&) = delete;

    uint32_t GetServerId() const { return m_ServerId; }
    void SetServerId(uint32_t id) { m_ServerId = id; }
    uint32_t GetLoginState() const { return m_LoginState; }
    const char* GetHostName() const { return m_HostName; }

    int Connect(const char* host, uint16_t port, uint32_t timeout);
    int ServerLogin(const char* userName, const char* password);
    int GetServerInfo(tagTRV_API_SERVER_INFO* info);
    int GetParam(uint32_t param, char* buffer, uint32_t size);
    int SetParam(uint32_t param, const char* value);
    int GetConfig(const char* xmlPath);
    int SetConfig(const char* xmlPath);
    int AddCommand(const char* xmlPath);
    int UpdateCommand(const char* xmlPath);
    int GetCommand(const char* commandName, const char* xmlPath);
    int GetCommandInfo(const char* commandName, tagTRV_API_COMMAND_INFO* info);
    int GetCommandInfoByIndex(uint32_t index, tagTRV_API_COMMAND_INFO* info);
    int CopyCommand(const char* commandName, const char* newName);
    int RenameCommand(const char* commandName, const char* newName);
    int DeleteCommand(const char* commandName);
    int StartCommand(const char* commandName, uint32_t startMode);
    int WaitCommand(const char* commandName, uint32_t timeout, int32_t* state);
    int PauseCommand(const char* commandName);
    int ResumeCommand(const char* commandName);
    int StopCommand(const char* commandName);
    int StopAll();
    int ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue);
    int UnscheduleCommand(const char* commandName);
    int SaveReport(const char* commandName, const char* reportPath, uint32_t format);
    int SaveToDatabase(const char* commandName, const char* dataSource, const char* user, const char* password);

    // The state the API shows for a command's task id and process status.
    static int32_t GetCommandState(uint32_t taskId, uint32_t processStatus);

    // What GetCommandStatus reads of a command.
    struct CommandStatus {
        uint32_t CommandType = 0;
        uint32_t ProcessStatus = 0;
        uint32_t TaskId = TRV_NO_ID;
        uint32_t ErrorCount = 0;
        uint32_t Progress = 0;
        uint32_t FileCount = 0;
        uint64_t TotalSpace = 0;
        uint32_t ProcessedFiles = 0;
        uint64_t ProcessedSpace = 0;
    };
    // The report parameters and configurations the report steps use.
    struct ReportParams {
        const char* Title;
        const char* Label;
        const char* HostName;
        uint32_t ExportLevels;
        uint32_t FilesPerClass;
        uint32_t FilesPerDir;
    };

private:
    void Disconnect();
    int CheckLogin();
    int CheckCommand(const char* commandName, uint32_t* commandType);
    int ReadStatus(const char* commandName, CommandStatus* status);
    // The login check, the existence check and the status read.
    int CheckCommandStatus(const char* commandName, uint32_t* commandType, CommandStatus* status);
    // Pause, resume and stop: the task must have neededStatus (0: any of
    // waiting, running and paused), else refusal (one %s, the name).
    template <typename Operation>
    int ControlCommand(const char* commandName, uint32_t neededStatus, const char* refusal, Operation operation);
    int CopyOrRename(const char* commandName, const char* newName,
                     int (TRV_HarbrookInterface::*operation)(const char*, const char*));
    int CommunicationError();
    int FillCommandInfo(const TRV_Command& command, const CommandStatus& status, tagTRV_API_COMMAND_INFO* info);
    // Checks shared by the two saves; the command's type goes to *commandType.
    int CheckResults(const char* commandName, uint32_t* commandType, uint32_t* taskId);
    int DownloadResults(uint32_t taskId, const std::string& localPath, uint32_t* error);
    ReportParams GetReportParams() const;

    char m_HostName[260] = {};
    uint32_t m_ServerId = TRV_NO_ID;
    uint32_t m_LoginState = TRV_API_LOGGED_OUT;
    uint32_t m_ExportLevels = 3;
    uint32_t m_FilesPerClass = 20;
    uint32_t m_FilesPerDir = 20;
    char m_ReportTitle[260] = {};
    char m_ReportLabel[260] = {};
    char m_ReportHostName[260] = {};
    TRV_ConfigObj m_Profile;
    TRV_HbkConfig m_Config;
    TRV_HbkConfigUser m_UserConfig;
    std::unique_ptr<TRV_HarbrookInterface> m_Interface;
};
