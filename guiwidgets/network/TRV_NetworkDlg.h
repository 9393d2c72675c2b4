// "Network Servers and NAS Storage Devices": the servers a stopped network
// search found, one row each with share counts, space and a free-space bar.
// The user marks shares (all, per server, or one by one in the server's own
// window), saves the server and share lists as reports and reads the search
// log (TRV_NetServersDlgBase); the caller's action button takes the marked
// shares. Only the shares' selected flags change; the search stays the
// caller's. GUI thread only, run modally.
#pragma once

#include "network/TRV_NetServersDlgBase.h"

class TRV_NetEnumShare;
class TRV_ToolButton;

class TRV_NetworkDlg : public TRV_NetServersDlgBase {
    Q_OBJECT

public:
    TRV_NetworkDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_NetEnumManager* manager,
                   const char* actionIcon, const char* actionCaption, const char* actionTitle);
    ~TRV_NetworkDlg() override;

    int GetSelectedServers(TRV_List<TRV_NetEnumServer*>* servers);
    TRV_List<TRV_NetEnumShare*>* GetSelectedShares() { return &m_SelectedShares; }
    void ctxEvent(QContextMenuEvent* event) override;

    TRV_ToolButton* GetActionButton() const { return m_Action; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }

public slots:
    void DoProcess();

protected:
    int GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares);

private:
    TRV_ToolButton* m_Action;
    TRV_ToolButton* m_Save;
    TRV_List<TRV_NetEnumShare*> m_SelectedShares;
    char m_ActionIcon[260] = "";
    char m_ActionCaption[260] = "";
    char m_ActionTitle[260] = "";
};
