/*
 * Supplies do-nothing defaults that return 1, so a panel overrides just the update and
 * configuration calls it needs. The main window is reached through the view, which must outlive
 * its panel.
 */
#include "sidebar/TRV_MultiViewTool.h"

#include "sidebar/TRV_MultiView.h"

TRV_MultiViewTool::TRV_MultiViewTool(TRV_MultiView* view) : QWidget(view), m_View(view)
{
    SetObjectValid(1);
}

TRV_MultiViewTool::~TRV_MultiViewTool() = default;

int TRV_MultiViewTool::SaveConfig(TRV_ConfigObj*)
{
    return 1;
}

int TRV_MultiViewTool::LoadConfig(TRV_ConfigObj*)
{
    return 1;
}

int TRV_MultiViewTool::UpdateView(TRV_ConfigObj*)
{
    return 1;
}

int TRV_MultiViewTool::UpdateViewEx(TRV_ConfigObj*, TRV_ConfigObj*)
{
    return 1;
}

TRV_ClientGui* TRV_MultiViewTool::GetMainWindow() const
{
    return m_View->GetMainWindow();
}
