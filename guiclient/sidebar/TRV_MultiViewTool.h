// The body of one side-bar view: a small live display of the connected
// server's state, fed by the main window's poll through its view. GUI
// thread only.
#pragma once

#include <QWidget>

#include "core/TRV_Object.h"

class TRV_ClientGui;
class TRV_ConfigObj;
class TRV_MultiView;

class TRV_MultiViewTool : public QWidget, public TRV_Object {
public:
    explicit TRV_MultiViewTool(TRV_MultiView* view);
    ~TRV_MultiViewTool() override;
    TRV_MultiViewTool(const TRV_MultiViewTool&) = delete;
    TRV_MultiViewTool& operator=(const TRV_MultiViewTool&) = delete;

    // Called once the panel is placed.
    virtual int InitView() = 0;
    // The disconnected state.
    virtual int ResetView() = 0;
    virtual int SaveConfig(TRV_ConfigObj* object);
    virtual int LoadConfig(TRV_ConfigObj* object);
    virtual int UpdateView(TRV_ConfigObj* serverStatus);
    virtual int UpdateViewEx(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus);

    TRV_MultiView* GetView() const { return m_View; }
    TRV_ClientGui* GetMainWindow() const;

private:
    TRV_MultiView* m_View;
};
