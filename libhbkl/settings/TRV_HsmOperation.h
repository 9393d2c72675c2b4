// TRV_HsmOperation: the settings of a "File Organizing" command - an ordered
// list of organizing rules (TRV_HsmCommand: file-matching rules and one
// action each) and the options of the whole run: with or without preview,
// the compression level of the compressing actions, the task, process and
// error logs, and command lines run before and after the run. Follows the
// pattern of TRV_Operation; owns its rules; owned by whoever made it, read
// by the organizing engine from its own copy. The command lines are kept as
// given: running them is the engine's.
//
// Rule names are unique within the list (compared exactly, letter case
// counts); rule ids come from one counter, whichever way a rule is added,
// and ClearAll sets it back to 0.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (the logs with keys of their own), and last a
// child "HsmList" with one child per rule, named after it, in list order.
//
// Command XML body:
//   <preview>yes</preview>                      (only with preview)
//   <compression-level>6</compression-level>
//   <task-log ...>, <error-log ...>, <process-log ...>   (each when saved)
//   <pre-process-action execute='0'></pre-process-action>
//   <post-process-action execute='0'></post-process-action>
//
//   <action name='...'>...</action>             (one per rule, see TRV_HsmCommand)
//
//   <process>...</process>
//   <rules logic='AND'>...</rules>              (when there are rules)
//   <exclude>...</exclude>                      (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_Operation.h"
#include "settings/TRV_OperationLog.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Process modes.
constexpr uint32_t TRV_HSM_PROCESS_PREVIEW = 0;
constexpr uint32_t TRV_HSM_PROCESS_NO_PREVIEW = 1;

// Compression levels of the compressing actions.
constexpr uint32_t TRV_HSM_COMPRESSION_MIN = 1;
constexpr uint32_t TRV_HSM_COMPRESSION_NORMAL = 6;
constexpr uint32_t TRV_HSM_COMPRESSION_MAX = 9;

class TRV_HsmOperation : public TRV_Operation {
public:
    // The base defaults; no rules (next id 0), with preview, compression
    // level 6, no logs, no commands.
    explicit TRV_HsmOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own rules.
    TRV_HsmOperation(const TRV_HsmOperation& other);
    TRV_HsmOperation& operator=(const TRV_HsmOperation& other);
    ~TRV_HsmOperation() override;

    // Writes the base part, the keys and blocks and the child "HsmList". 0
    // for a null object or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part, the keys and blocks present and the rules of
    // "HsmList", which must be there ("TRV_HsmOperation::Deserialize:
    // Unable to access HSM command list."). A process mode or compression
    // level outside its range, or a part that cannot be read, fails with a
    // report and leaves the settings unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: absent elements take the import defaults
    // (without preview, compression level 6, no logs, no commands, default
    // process options, no rules or excluded directories); every "ACTION"
    // child is one organizing rule, numbered from 0. On a failure
    // (reported) the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted; the rules numbered
    // again from 0) through a configuration object "HsmCmdList".
    int SetContent(const TRV_HsmOperation* other);

    // ---- the rules
    // A new rule of that name, appended with the next id; the list owns
    // it. 0 with a report for a name that is there already ("Duplicate
    // organize operation name - %s"), empty, null or longer than 259
    // bytes.
    int AddCommand(const char* name, TRV_HsmCommand** command);
    // Deletes the rule of that name; "Invalid operation name - %s" and 0
    // when there is none.
    int DeleteCommand(const char* name);
    // Moves the rule of that id one place towards the head (up) or the
    // tail (down) of the list, which is the order the rules are saved and
    // run in; a rule at that end stays. 0 when there is no such rule.
    int MoveCommandUp(uint32_t commandId) { return m_CommandList.MoveItemUp(commandId); }
    int MoveCommandDown(uint32_t commandId) { return m_CommandList.MoveItemDown(commandId); }
    int IsCommandExists(const char* name) const;
    int GetCommand(const char* name, TRV_HsmCommand** command) const;
    int GetCommand(uint32_t commandId, TRV_HsmCommand** command) const;
    const TRV_List<TRV_HsmCommand*>* GetCommandList() const { return &m_CommandList; }
    uint32_t GetCommandCount() const { return m_CommandList.Count(); }
    // The number of rules whose action takes files away from their place.
    uint32_t GetChangeCommandCount() const;
    uint32_t GetNextCommandId() const { return m_NextCommandId; }
    // Deletes every rule; the next id returns to 0. 1.
    int ClearAll();
    // The rules into the "HsmList" object (one child per rule, named after
    // it) and back (ClearAll, then one rule per child in order, numbered
    // from 0). 0 with a report when a child or a rule cannot be made or
    // read, or two rules have one name.
    int SerializeList(TRV_ConfigObj* object) const;
    int DeserializeList(TRV_ConfigObj* object);

    // ---- options of the run
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t processMode) { m_ProcessMode = processMode; }
    uint32_t GetCompressionLevel() const { return m_CompressionLevel; }
    void SetCompressionLevel(uint32_t level) { m_CompressionLevel = level; }
    int32_t GetExecutePreProcessAction() const { return m_ExecutePreProcessAction; }
    void SetExecutePreProcessAction(int32_t execute) { m_ExecutePreProcessAction = execute; }
    const char* GetPreProcessAction() const { return m_PreProcessAction; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetPreProcessAction(const char* action);
    int32_t GetExecutePostProcessAction() const { return m_ExecutePostProcessAction; }
    void SetExecutePostProcessAction(int32_t execute) { m_ExecutePostProcessAction = execute; }
    const char* GetPostProcessAction() const { return m_PostProcessAction; }
    int SetPostProcessAction(const char* action);

    // ---- logs: the options blocks are changed in place. Directories up to
    // 4095 bytes; 0 when cut.
    int32_t GetSaveTaskLog() const { return m_TaskLog.GetSave(); }
    void SetSaveTaskLog(int32_t save) { m_TaskLog.SetSave(save); }
    const char* GetTaskLogDirectory() const { return m_TaskLog.GetDirectory(); }
    int SetTaskLogDirectory(const char* directory) { return m_TaskLog.SetDirectory(directory); }
    TRV_LogOptions* GetTaskLogOptions() { return m_TaskLog.GetOptions(); }
    const TRV_LogOptions* GetTaskLogOptions() const { return m_TaskLog.GetOptions(); }
    int32_t GetSaveProcessLog() const { return m_ProcessLog.GetSave(); }
    void SetSaveProcessLog(int32_t save) { m_ProcessLog.SetSave(save); }
    const char* GetProcessLogDirectory() const { return m_ProcessLog.GetDirectory(); }
    int SetProcessLogDirectory(const char* directory) { return m_ProcessLog.SetDirectory(directory); }
    TRV_LogOptions* GetProcessLogOptions() { return m_ProcessLog.GetOptions(); }
    const TRV_LogOptions* GetProcessLogOptions() const { return m_ProcessLog.GetOptions(); }
    int32_t GetSaveErrorLog() const { return m_ErrorLog.GetSave(); }
    void SetSaveErrorLog(int32_t save) { m_ErrorLog.SetSave(save); }
    const char* GetErrorLogDirectory() const { return m_ErrorLog.GetDirectory(); }
    int SetErrorLogDirectory(const char* directory) { return m_ErrorLog.SetDirectory(directory); }
    TRV_LogOptions* GetErrorLogOptions() { return m_ErrorLog.GetOptions(); }
    const TRV_LogOptions* GetErrorLogOptions() const { return m_ErrorLog.GetOptions(); }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);
    // Appends a rule under the next id and its name; the list owns it from
    // then on (0: the caller still does).
    int AppendCommand(TRV_HsmCommand* command);

    uint32_t m_NextCommandId;
    uint32_t m_ProcessMode;
    uint32_t m_CompressionLevel;
    TRV_OperationLog m_TaskLog;
    TRV_OperationLog m_ProcessLog;
    TRV_OperationLog m_ErrorLog;
    int32_t m_ExecutePreProcessAction;
    char m_PreProcessAction[TRV_MAX_PATH];
    int32_t m_ExecutePostProcessAction;
    char m_PostProcessAction[TRV_MAX_PATH];
    TRV_List<TRV_HsmCommand*> m_CommandList;
};
