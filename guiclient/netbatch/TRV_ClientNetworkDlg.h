// The client's window over the servers of a network search it ran itself:
// one row per server with share counts, space and a free-space bar; the
// user marks shares, adds hosts by name or from a list file (a further
// search in the same manager), removes servers, starts a quick analysis
// or a batch command on the connected server over the marked shares, and
// saves the server and share lists as reports. The manager stays the
// caller's. GUI thread only, run modally.
#pragma once

#include "network/TRV_NetServersDlgBase.h"

class TRV_ClientGui;
class TRV_HarbrookInterface;

class TRV_ClientNetworkDlg : public TRV_NetServersDlgBase {
    Q_OBJECT

public:
    TRV_ClientNetworkDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_HarbrookInterface* server, TRV_NetEnumManager* manager, unsigned long shareMode);

    void ctxEvent(QContextMenuEvent* event) override;
    // Queues, runs and follows the share search of the hosts; 1 when it
    // completed (the view is refilled).
    int DoAddServers(TRV_List<unsigned long>* hosts);

public slots:
    void SearchFiles();
    void AnalyzeDiskSpace();
    void ClassifyFiles();
    void SearchDuplicates();
    void ExecuteBatchCommand();
    void AddNetworkServers();
    void LoadNetworkServers();
    void RemoveNetworkServers();

protected:
    int GetSelectedServers(TRV_List<TRV_NetEnumServer*>* servers);

private:
    void RunQuick(uint32_t type, const char* title);

    TRV_ClientGui* m_Window;
    TRV_HarbrookInterface* m_Server;
    unsigned long m_ShareMode;
};
