/*
 * Stacks a header over one exchangeable panel and forwards saving, resetting and updating to that
 * panel. The constructor makes the header only, so SetViewMode must be called before there is
 * anything to update; until then the forwarding calls return a fixed value.
 */
#include "sidebar/TRV_MultiView.h"

#include <QVBoxLayout>

#include "configobj/TRV_ConfigObj.h"
#include "sidebar/TRV_MultiViewDisk.h"
#include "sidebar/TRV_MultiViewHeader.h"
#include "sidebar/TRV_MultiViewMonitors.h"
#include "sidebar/TRV_MultiViewSpace.h"
#include "sidebar/TRV_MultiViewStatus.h"
#include "sidebar/TRV_MultiViewSystem.h"
#include "sidebar/TRV_MultiViewTasks.h"

TRV_MultiView::TRV_MultiView(QWidget* parent, TRV_ClientGui* window, TRV_ClientSideBar* sideBar, uint32_t mode)
    : QWidget(parent), m_Window(window), m_SideBar(sideBar), m_Mode(mode)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(4);
    m_Header = new TRV_MultiViewHeader(this);
    m_Layout->addWidget(m_Header, 0);
    setMinimumWidth(140);
}

TRV_MultiView::~TRV_MultiView()
{
    // Deleting a child takes it out of its parent, so QWidget's destructor does not delete it
    // again.
    delete m_Panel;
}

int TRV_MultiView::SetViewMode(uint32_t mode, TRV_ConfigObj* config)
{
    // The old panel leaves the layout as it is deleted. The pointer is cleared at once because an
    // unknown mode, such as 8, returns 0 below with no new panel.
    delete m_Panel;
    m_Panel = nullptr;
    m_Mode = mode;
    m_Header->SetViewMode(mode);
    switch (mode) {
    case 0:
        m_Panel = new TRV_MultiViewStatus(this);
        break;
    case 1:
        m_Panel = new TRV_MultiViewSpace(this);
        break;
    case 2:
        m_Panel = new TRV_MultiViewTasks(this);
        break;
    case 3:
        m_Panel = new TRV_MultiViewSystem(this);
        break;
    case 4:
        m_Panel = new TRV_MultiViewMonitors(this);
        break;
    case 5:
        // The second argument does not follow the mode's order: 5 gives 0, 6 gives 2 and 7 gives
        // 1.
        m_Panel = new TRV_MultiViewDisk(this, 0);
        break;
    case 6:
        m_Panel = new TRV_MultiViewDisk(this, 2);
        break;
    case 7:
        m_Panel = new TRV_MultiViewDisk(this, 1);
        break;
    default:
        return 0;
    }
    m_Layout->addWidget(m_Panel, 1);
    // Stored settings are loaded before InitView, so that it starts from them.
    if (config)
        m_Panel->LoadConfig(config);
    m_Panel->InitView();
    return 1;
}

int TRV_MultiView::SaveConfig(TRV_ConfigObj* object)
{
    object->AddField("ViewMode", m_Mode, 1);
    object->AddField("ViewWidth", static_cast<int32_t>(width()), 1);
    object->AddField("ViewHeight", static_cast<int32_t>(height()), 1);
    // Having no panel is no failure here: the three fields above are then all there is to save.
    return m_Panel ? m_Panel->SaveConfig(object) : 1;
}

int TRV_MultiView::ResetView()
{
    return m_Panel ? m_Panel->ResetView() : 0;
}

int TRV_MultiView::UpdateView(TRV_ConfigObj* serverStatus)
{
    return m_Panel && m_Panel->UpdateView(serverStatus) ? 1 : 0;
}

int TRV_MultiView::UpdateViewEx(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus)
{
    return m_Panel && m_Panel->UpdateViewEx(serverStatus, monitorsStatus) ? 1 : 0;
}
