/*
 * Keeps the side bar's views twice: as child widgets of the splitter, and in a list under ids
 * counted up from 1 that the loops walk. LoadConfig builds the views from the stored "SideBar"
 * object, SaveConfig writes them back, and UpdateViews hands each new server status to the views
 * according to their mode.
 */
#include "sidebar/TRV_ClientSideBar.h"

#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "shell/TRV_ClientGui.h"
#include "sidebar/TRV_MultiView.h"

// The user configuration is fetched once here, so the window must already have it.
TRV_ClientSideBar::TRV_ClientSideBar(QWidget* parent, TRV_ClientGui* window)
    : QSplitter(Qt::Vertical, parent), m_Window(window), m_UserConfig(window->GetClientUserConfig())
{
    setChildrenCollapsible(false);
    setMinimumWidth(240);
}

TRV_ClientSideBar::~TRV_ClientSideBar() = default;

int TRV_ClientSideBar::AddView(uint32_t mode, TRV_ConfigObj* config, TRV_MultiView** view)
{
    // The splitter is the parent, so Qt deletes the view with it.
    auto* added = new TRV_MultiView(this, m_Window, this, mode);
    const uint32_t id = m_NextId++;
    m_Views.AddItemToTail(added, id);
    added->SetId(static_cast<int32_t>(id));
    addWidget(added);
    added->SetViewMode(mode, config);
    if (view)
        *view = added;
    return 1;
}

int TRV_ClientSideBar::AddDefaultViews()
{
    AddView(0, nullptr, nullptr);
    AddView(1, nullptr, nullptr);
    AddView(4, nullptr, nullptr);
    return 1;
}

int TRV_ClientSideBar::LoadConfig()
{
    TRV_ConfigObj* stored = m_UserConfig->GetCustomConfigs()->GetConfigObj("SideBar");
    TRV_Field* field = nullptr;
    // Ends at the first index without a field; with nothing stored it does not run at all. Entries
    // that are no objects, or have no "ViewMode", are passed over.
    for (uint32_t i = 0; stored && stored->GetFieldByIndex(i, &field); ++i) {
        if (!field->IsConfigObj())
            continue;
        auto* view = static_cast<TRV_ConfigObj*>(field);
        uint32_t mode = 0;
        if (view->GetField("ViewMode", &mode))
            AddView(mode, view, nullptr);
    }
    // With nothing usable stored, the three defaults are added and the next test no longer
    // applies. Two stored views get one of mode 4 added, making three; a single stored view ends
    // up as two.
    if (m_Views.Count() == 0)
        AddDefaultViews();
    if (m_Views.Count() < 3)
        AddView(4, nullptr, nullptr);
    // QSplitter shares its height in proportion to these numbers, so equal ones give equal views.
    QList<int> sizes;
    for (uint32_t i = 0; i < m_Views.Count(); ++i)
        sizes.append(100);
    setSizes(sizes);
    return 1;
}

int TRV_ClientSideBar::SaveConfig()
{
    TRV_ConfigObj* custom = m_UserConfig->GetCustomConfigs();
    TRV_ConfigObj* stored = custom->GetConfigObj("SideBar");
    if (!stored)
        stored = custom->AddConfigObj("SideBar");
    if (!stored) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientSideBar::SaveConfig: cannot add side bar config object");
        return 0;
    }
    // Emptied first, so views saved earlier do not remain beside the current ones. The ids serve
    // only as distinct names: loading goes by position and numbers the views anew.
    stored->Clear();
    for (auto* node = m_Views.GetHead(); node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Id);
        TRV_ConfigObj* view = stored->AddConfigObj(name);
        if (!view) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientSideBar::SaveConfig: cannot add side bar view config object");
            return 0;
        }
        node->m_Item->SaveConfig(view);
    }
    return 1;
}

int TRV_ClientSideBar::UpdateViews(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus)
{
    for (auto* node = m_Views.GetHead(); node; node = node->m_Next) {
        TRV_MultiView* view = node->m_Item;
        switch (view->GetViewMode()) {
        case 0:
        case 3:
        case 5:
        case 6:
        case 7:
            view->UpdateView(serverStatus);
            break;
        // These two modes also need the monitors' status; mode 2 falls to the default and is sent
        // nothing.
        case 1:
        case 4:
            view->UpdateViewEx(serverStatus, monitorsStatus);
            break;
        default:
            break;
        }
    }
    return 1;
}

int TRV_ClientSideBar::ResetViews()
{
    for (auto* node = m_Views.GetHead(); node; node = node->m_Next)
        node->m_Item->ResetView();
    return 1;
}
