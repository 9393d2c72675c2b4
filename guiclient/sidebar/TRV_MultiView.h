// One view of the side bar: a header with the view mode's icon, title and
// menu, and the mode's panel below it.
#pragma once

#include <cstdint>

#include <QWidget>

class QVBoxLayout;
class TRV_ClientGui;
class TRV_ClientSideBar;
class TRV_ConfigObj;
class TRV_MultiViewHeader;
class TRV_MultiViewTool;

class TRV_MultiView : public QWidget {
public:
    TRV_MultiView(QWidget* parent, TRV_ClientGui* window, TRV_ClientSideBar* sideBar, uint32_t mode);
    ~TRV_MultiView() override;
    TRV_MultiView(const TRV_MultiView&) = delete;
    TRV_MultiView& operator=(const TRV_MultiView&) = delete;

    // Replaces the panel; 0 when the mode has none.
    int SetViewMode(uint32_t mode, TRV_ConfigObj* config);
    int SaveConfig(TRV_ConfigObj* object);
    int ResetView();
    virtual int UpdateView(TRV_ConfigObj* serverStatus);
    virtual int UpdateViewEx(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus);

    TRV_ClientGui* GetMainWindow() const { return m_Window; }
    TRV_ClientSideBar* GetSideBar() const { return m_SideBar; }
    int32_t GetId() const { return m_Id; }
    void SetId(int32_t id) { m_Id = id; }
    uint32_t GetViewMode() const { return m_Mode; }
    TRV_MultiViewTool* GetPanel() const { return m_Panel; }
    TRV_MultiViewHeader* GetHeader() const { return m_Header; }

private:
    TRV_ClientGui* m_Window;
    TRV_ClientSideBar* m_SideBar;
    int32_t m_Id = -1;
    uint32_t m_Mode;
    QVBoxLayout* m_Layout;
    TRV_MultiViewHeader* m_Header;
    TRV_MultiViewTool* m_Panel = nullptr;
};
