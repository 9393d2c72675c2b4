// Configuration sync: copies chosen parts of the local user configuration
// (saved commands, periodic jobs, the server, e-mail and database options,
// and the removal of the targets' commands and jobs the local side does not
// have) to other servers. A worker thread connects to each target in turn
// through a TRV_HarbrookInterface, logs in and applies every selected item,
// collecting error messages in a debug log; a progress dialog polls the
// progress interface meanwhile.
//
// A command or job is first loaded from the local configuration; only then
// is the target's copy replaced (kept when the local one cannot be had).
// Passwords of the e-mail and database options travel only over TLS. A run
// ended by StopAll ends "Operation Canceled" (17), never as completed.
//
// Threads: the owner's thread calls everything but the progress getters,
// which any thread may poll; the item list is not touched while a run is
// going (InitSyncItems refuses). The local configuration is read under its
// lock. The configuration is not owned.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "logs/TRV_HbkLog.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_CfgSyncItem.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfigUser;

class TRV_CfgSyncManager : public TRV_ThreadObj, public TRV_ProgressObj {
public:
    explicit TRV_CfgSyncManager(TRV_HbkConfigUser* userConfig);
    ~TRV_CfgSyncManager() override;
    TRV_CfgSyncManager(const TRV_CfgSyncManager&) = delete;
    TRV_CfgSyncManager& operator=(const TRV_CfgSyncManager&) = delete;

    void Destroy() override;

    // ---- progress interface (any thread)
    uint32_t GetProgress() override { return m_Progress.load(); }
    void SetProgress(uint32_t progress) override { m_Progress.store(progress); }
    // 10 idle, 11 running, 1 completed, 22 completed with errors, 17
    // canceled, 0 failed to start.
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus.store(status); }
    const char* GetStatusString() override { return m_StatusString.load(); }
    uint32_t GetErrorCount() const { return m_ErrorCount.load(); }
    void SetErrorCount(uint32_t count) { m_ErrorCount.store(count); }
    // The run's error messages.
    TRV_HbkLog* GetDebugLog() { return &m_DebugLog; }

    // ---- items
    // Rebuilds the items from the local configuration: one per command, one
    // per periodic job, then the five fixed items. Refused while running.
    int InitSyncItems();
    TRV_List<TRV_CfgSyncItem*>* GetSyncItems() { return &m_SyncItems; }
    uint32_t GetSelectedItems() const;
    int SelectAllItems(int selected);

    // ---- a run
    // Transport settings of the connections to the targets (how they are
    // verified); the defaults otherwise.
    void SetNetSettings(const TRV_NetSettings& settings) { m_NetSettings = settings; }
    uint32_t GetConnectTimeout() const { return m_ConnectTimeout; }
    void SetConnectTimeout(uint32_t milliseconds) { m_ConnectTimeout = milliseconds; }
    // Starts a run over the hosts (separated by blanks) on the port with the
    // account. Refused while running; 0 with "Operation Failed" when the
    // thread cannot start.
    int StartSync(const char* hostList, uint16_t port, const char* userName, const char* password);
    // Stops the worker (the item or host in progress finishes first); 1.
    int StopAll();
    // Deletes every item (the running id goes on) and ResetAll; 1.
    int ClearAll();
    // Empties the debug log; status 10 "Idle", error count and progress 0; 1.
    int ResetAll();

protected:
    uint32_t ThreadFunc() override;
    int AddSyncItem(uint32_t type, uint32_t objectId, const char* objectName);
    void AddErrorMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int ConnectToServer(const char* host, TRV_HarbrookInterface** remote);
    int SyncServerConfiguration(TRV_HarbrookInterface* remote);
    int SyncCfgItem(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemCommand(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemPeriodicJob(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemOptionsServer(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemOptionsEmail(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemOptionsDatabase(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemDelCommands(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);
    int SyncCfgItemDelPeriodicJobs(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item);

private:
    int IsStopRequested();
    void SetStatus(uint32_t status, const char* text);
    // The target's user configuration object; 0 with the error message.
    int FetchTargetConfig(TRV_HarbrookInterface* remote, TRV_ConfigObj** config);
    // Copies the named option fields of the local configuration into the
    // target's and sends it back; failure: the message with the host.
    int SyncOptionFields(TRV_HarbrookInterface* remote, const char* const* names, uint32_t count,
                         const char* failure);
    // Deletes the target's entries of the configuration's child list whose
    // names the local side does not have.
    int DeleteUnknown(TRV_HarbrookInterface* remote, int jobs);

    TRV_HbkConfigUser* m_UserConfig;
    std::atomic<uint32_t> m_ProcessStatus;
    std::atomic<uint32_t> m_ErrorCount{0};
    TRV_HbkLog m_DebugLog;
    uint32_t m_TotalSteps = 0;
    uint32_t m_DoneSteps = 0;
    // Set when a stop left selected items or hosts undone.
    int m_Stopped = 0;
    std::atomic<uint32_t> m_Progress{0};
    // Always one of the fixed status texts, so that a poller never reads a
    // text while it is rewritten.
    std::atomic<const char*> m_StatusString;
    std::string m_HostList;
    uint16_t m_Port = 0;
    std::string m_UserName;
    std::string m_Password;
    uint32_t m_ConnectTimeout = 1000;
    char m_TargetHostName[260] = {};
    char m_TargetAccount[260] = {};
    TRV_NetSettings m_NetSettings;
    TRV_List<TRV_CfgSyncItem*> m_SyncItems;
};
