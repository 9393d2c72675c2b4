/*
 * Fits the organizing operation to the Misc rows shared through TRV_SyncMiscOptionsTab. FillTab
 * and UpdateOperation each wrap the operation in a short-lived HsmMiscSettings, whose methods
 * forward to the operation's own getters and setters, and let the base class move the values
 * between rows and settings. UpdateOperation checks the rows before it writes them.
 */
#include "opdialogs/organize/TRV_HsmOptionsTabM.h"

namespace {

// Each row has its label, the message for a checked row without text and the title of its log
// options, null for the two action rows, which have none. The order is fixed by the shared rows:
// three logs first, then the two actions.
constexpr TRV_SyncMiscRow kHsmMiscRows[] = {
    {"Save Process Tasks Log:", "Please enter a tasks log directory.", "Process Tasks Log Options"},
    {"Save Process Errors Log:", "Please enter an error log directory.", "Process Errors Log Options"},
    {"Save Process Actions Log:", "Please enter a process log directory.", "Process Actions Log Options"},
    {"Execute Pre-Process Action:", "Please enter a pre-process action to execute.", nullptr},
    {"Execute Post-Process Action:", "Please enter a post-process action to execute.", nullptr},
};

// The organizing settings under the names the shared Misc rows read and
// write: the actions log is the third log row, the pre- and post-process
// actions the two command rows.
class HsmMiscSettings {
public:
    // Keeps a bare pointer and no values of its own, so a setter takes effect in the operation at
    // once. The class has no base: the shared rows find its methods by name at compile time, and
    // renaming one breaks the build.
    explicit HsmMiscSettings(TRV_HsmOperation* operation) : m_Op(operation) {}

    int32_t GetSaveTaskLog() const { return m_Op->GetSaveTaskLog(); }
    void SetSaveTaskLog(int32_t save) { m_Op->SetSaveTaskLog(save); }
    const char* GetTaskLogDirectory() const { return m_Op->GetTaskLogDirectory(); }
    int SetTaskLogDirectory(const char* directory) { return m_Op->SetTaskLogDirectory(directory); }
    TRV_LogOptions* GetTaskLogOptions() { return m_Op->GetTaskLogOptions(); }
    int32_t GetSaveErrorLog() const { return m_Op->GetSaveErrorLog(); }
    void SetSaveErrorLog(int32_t save) { m_Op->SetSaveErrorLog(save); }
    const char* GetErrorLogDirectory() const { return m_Op->GetErrorLogDirectory(); }
    int SetErrorLogDirectory(const char* directory) { return m_Op->SetErrorLogDirectory(directory); }
    TRV_LogOptions* GetErrorLogOptions() { return m_Op->GetErrorLogOptions(); }
    // From here on the names differ on the two sides: checking "Save Process Actions Log:" arrives
    // as SetSaveSyncLog(1) and is stored with SetSaveProcessLog(1).
    int32_t GetSaveSyncLog() const { return m_Op->GetSaveProcessLog(); }
    void SetSaveSyncLog(int32_t save) { m_Op->SetSaveProcessLog(save); }
    const char* GetSyncLogDirectory() const { return m_Op->GetProcessLogDirectory(); }
    int SetSyncLogDirectory(const char* directory) { return m_Op->SetProcessLogDirectory(directory); }
    TRV_LogOptions* GetSyncLogOptions() { return m_Op->GetProcessLogOptions(); }
    int32_t GetExecutePreSyncAction() const { return m_Op->GetExecutePreProcessAction(); }
    void SetExecutePreSyncAction(int32_t execute) { m_Op->SetExecutePreProcessAction(execute); }
    const char* GetPreSyncAction() const { return m_Op->GetPreProcessAction(); }
    int SetPreSyncAction(const char* action) { return m_Op->SetPreProcessAction(action); }
    int32_t GetExecutePostSyncAction() const { return m_Op->GetExecutePostProcessAction(); }
    void SetExecutePostSyncAction(int32_t execute) { m_Op->SetExecutePostProcessAction(execute); }
    const char* GetPostSyncAction() const { return m_Op->GetPostProcessAction(); }
    int SetPostSyncAction(const char* action) { return m_Op->SetPostProcessAction(action); }

private:
    TRV_HsmOperation* m_Op;
};

}  // namespace

TRV_HsmOptionsTabM::TRV_HsmOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SyncMiscOptionsTab<TRV_HsmOptionsTab>(parent, kHsmMiscRows, 130, 260),
      m_Config(config),
      m_UserConfig(userConfig)
{
}

int TRV_HsmOptionsTabM::FillTab(TRV_HsmOperation* operation)
{
    // The adapter is gone when this call returns, so FillRows must not keep the pointer.
    HsmMiscSettings settings(operation);
    return FillRows(&settings);
}

int TRV_HsmOptionsTabM::UpdateOperation(TRV_HsmOperation* operation)
{
    // The check comes before the first write, so the page is stored whole or not at all: with the
    // tasks log checked but its directory empty, a valid post-process action is not stored either,
    // and the result is 0.
    if (!CheckRows())
        return 0;
    HsmMiscSettings settings(operation);
    return WriteRows(&settings);
}
