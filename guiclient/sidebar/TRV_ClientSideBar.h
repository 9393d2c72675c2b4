// The left pane of the main window: a vertical stack of views, three by
// default, each showing one live panel of server state. The arrangement (each
// view's mode) is kept in the client user configuration's "CustomConfigs"
// object under "SideBar".
#pragma once

#include <cstdint>

#include <QSplitter>

#include "containers/TRV_List.h"

class TRV_ClientGui;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_MultiView;

class TRV_ClientSideBar : public QSplitter {
public:
    TRV_ClientSideBar(QWidget* parent, TRV_ClientGui* window);
    ~TRV_ClientSideBar() override;
    TRV_ClientSideBar(const TRV_ClientSideBar&) = delete;
    TRV_ClientSideBar& operator=(const TRV_ClientSideBar&) = delete;

    int AddView(uint32_t mode, TRV_ConfigObj* config, TRV_MultiView** view);
    int AddDefaultViews();
    int LoadConfig();
    int SaveConfig();
    int UpdateViews(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus);
    int ResetViews();

    const TRV_List<TRV_MultiView*>* GetViews() const { return &m_Views; }

private:
    TRV_ClientGui* m_Window;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_List<TRV_MultiView*> m_Views;
    uint32_t m_NextId = 1;
};
