// TRV_CommandInfo: the summary record of a saved command (name, id, type,
// key sequence, inputs mode, the last run's totals and start time), what
// command lists, menus and status views show. The user's command list
// (TRV_CommandList) owns one per saved command and stores it in the user
// configuration; the command itself (TRV_Command) derives from it. Copied
// field by field; used by one thread at a time.
#pragma once

#include <cstdint>

#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Inputs modes.
constexpr uint32_t TRV_INPUTS_SAVED_LIST = 0;
constexpr uint32_t TRV_INPUTS_USER_PARAMS = 1;
constexpr uint32_t TRV_INPUTS_CURRENT_DIR = 2;
constexpr uint32_t TRV_INPUTS_FD_LIST = 3;

// "FileType" of a command file.
constexpr int32_t TRV_COMMAND_FILE_TYPE = 1007;

constexpr const char* TRV_MSG_INVALID_COMMAND_FILE = "Invalid command file.";

class TRV_CommandInfo : public TRV_Object {
public:
    TRV_CommandInfo();
    TRV_CommandInfo(const TRV_CommandInfo& other) = default;
    TRV_CommandInfo& operator=(const TRV_CommandInfo& other) = default;
    ~TRV_CommandInfo() override;

    // ---- type and inputs-mode tables
    // Keyword ("search" ...), short name, long name and GUI icon of the own
    // or a given type (its operation kind, TRV_OperationKinds.h); "INV",
    // "Invalid Command Type", ":/images/errors_16px.png" for a number that
    // is no command type.
    const char* GetTypeName() const { return GetTypeName(m_Type); }
    static const char* GetTypeName(uint32_t type);
    const char* GetTypeDescrShort() const { return GetTypeDescrShort(m_Type); }
    static const char* GetTypeDescrShort(uint32_t type);
    const char* GetTypeDescr() const { return GetTypeDescr(m_Type); }
    static const char* GetTypeDescr(uint32_t type);
    const char* GetIconName() const { return GetIconName(m_Type); }
    static const char* GetIconName(uint32_t type);
    // "SAVED-LIST", "USER-PARAMS", "CURRENT-DIR", "FD-LIST"; "INV" else.
    const char* GetInputsModeName() const { return GetInputsModeName(m_InputsMode); }
    static const char* GetInputsModeName(uint32_t mode);
    // 1 for modes 1 and 2: the command's own input lists are not used.
    int UsesExternalInputs() const { return UsesExternalInputs(m_InputsMode); }
    static int UsesExternalInputs(uint32_t mode);

    // Type predicates.
    int IsAcceptingInputs() const;
    int IsAnalysisCommand() const;
    int HasResults() const;
    int HasMonitoringCommand() const;
    int IsCommandGroup() const;

    // ---- stored form
    // "FileType", "Version", "Name", "Id", "Type", "Shortcut", "InputsMode",
    // "TotalFiles", "TotalSpace", "LastStartDate", "LastStartTime",
    // "ReportId", "LastStatus" ("LastWarnings" too when it is 1); 1, or 0 for
    // a null object or one that cannot take them.
    int Serialize(TRV_ConfigObj* object) const;
    // A "FileType" other than 1007 is refused ("Invalid command file.");
    // "Name", "Id" and "Type" must be present (0 without a message); the
    // other keys are read when present, "UseDefaultInputs" of older files
    // winning over "InputsMode". Fields read before a failure stay.
    int Deserialize(const TRV_ConfigObj* object);

    // Sets LastStartDate and LastStartTime to the current local date
    // ("YYYY-MM-DD") and time ("HH:MM:SS"). 1.
    int UpdateStartDateTime();
    // One line naming the input directories (the field names of the
    // object), separated by ";" and cut after the name that takes the line
    // past 260 characters, then shortened to at most 128 characters around
    // "..." into the destination. The input files do not enter it. "NA" and
    // 0 when there are no input directories, else 1.
    static int BuildInputsDescription(const TRV_ConfigObj* inputDirs, const TRV_ConfigObj* inputFiles,
                                      char* destination, uint32_t capacity);

    // ---- fields. Text setters copy at most 259 bytes (a null text is the
    // empty text); a cut text is reported at level 4 and gives 0.
    const char* GetName() const { return m_Name; }
    int SetName(const char* name);
    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    const char* GetShortcut() const { return m_Shortcut; }
    int SetShortcut(const char* shortcut);
    uint32_t GetInputsMode() const { return m_InputsMode; }
    void SetInputsMode(uint32_t mode) { m_InputsMode = mode; }
    uint32_t GetExecMode() const { return m_ExecMode; }
    void SetExecMode(uint32_t mode) { m_ExecMode = mode; }
    int32_t IsRunning() const { return m_Running; }
    void SetRunning(int32_t running) { m_Running = running; }
    uint32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(uint32_t id) { m_TaskId = id; }
    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t id) { m_ReportId = id; }
    // Files counted by the last run, kept in 64 bits so that large runs do
    // not wrap.
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint64_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t bytes) { m_TotalSpace = bytes; }
    const char* GetLastStartDate() const { return m_LastStartDate; }
    int SetLastStartDate(const char* date);
    const char* GetLastStartTime() const { return m_LastStartTime; }
    int SetLastStartTime(const char* time);
    // The task status the last run ended with (10, idle, before a first
    // run): what the command shows when its task is gone, as after a
    // restart of the server.
    uint32_t GetLastStatus() const { return m_LastStatus; }
    void SetLastStatus(uint32_t status) { m_LastStatus = status; }
    // 1 when that run completed with something to look at (a two-way
    // sync's conflicts): its status then reads "Completed With Warnings".
    int32_t GetLastWarnings() const { return m_LastWarnings; }
    void SetLastWarnings(int32_t warnings) { m_LastWarnings = warnings ? 1 : 0; }

private:
    char m_Name[TRV_MAX_NAME];
    uint32_t m_Id;
    uint32_t m_Type;
    char m_Shortcut[TRV_MAX_NAME];
    uint32_t m_InputsMode;
    uint32_t m_ExecMode;
    int32_t m_Running;
    uint32_t m_TaskId;
    uint32_t m_ReportId;
    uint64_t m_TotalFiles;
    uint64_t m_TotalSpace;
    char m_LastStartDate[TRV_MAX_NAME];
    char m_LastStartTime[TRV_MAX_NAME];
    uint32_t m_LastStatus;
    int32_t m_LastWarnings = 0;
};
