/*
 * Adds up the space of the enabled monitors and shows the free sum, with the total and the free
 * share in the line below. Each update starts again from zero, so nothing carries over between
 * polls. Without a monitors object the loop does not run and the panel shows that no monitor is
 * active.
 */
#include "sidebar/TRV_MultiViewSpace.h"

#include <QVBoxLayout>

#include "charts/TRV_DataLabelStats.h"
#include "configobj/TRV_ConfigObj.h"
#include "shell/TRV_ClientGui.h"
#include "sidebar/TRV_DiskSpaceLabel.h"
#include "text/TRV_String.h"

TRV_MultiViewSpace::TRV_MultiViewSpace(TRV_MultiView* view) : TRV_MultiViewTool(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Label = new TRV_DiskSpaceLabel(this, "Free Disk Space");
    layout->addWidget(m_Label, 1);
}

int TRV_MultiViewSpace::InitView()
{
    return 1;
}

int TRV_MultiViewSpace::ResetView()
{
    m_Label->SetValueString(7, "---");
    m_Label->GetStatsLabel()->SetStatsString("Disconnected");
    return 1;
}

void TRV_MultiViewSpace::ViewMonitors()
{
    GetMainWindow()->ManageSpaceMonitors();
}

int TRV_MultiViewSpace::UpdateViewEx(TRV_ConfigObj*, TRV_ConfigObj* monitorsStatus)
{
    uint32_t counted = 0, warnings = 0, errors = 0;
    uint64_t total = 0, free = 0;
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; monitorsStatus && monitorsStatus->GetFieldByIndex(i, &field); ++i) {
        if (!field->IsConfigObj())
            continue;
        auto* monitor = static_cast<TRV_ConfigObj*>(field);
        uint32_t enabled = 0;
        // A monitor without the Enabled field is skipped like a disabled one.
        if (!monitor->GetField("Enabled", &enabled) || enabled == 0)
            continue;
        ++counted;
        uint32_t status = 0;
        uint64_t monitorTotal = 0, monitorFree = 0;
        monitor->GetField("RepStatus", &status);
        monitor->GetField("Total", &monitorTotal);
        monitor->GetField("Free", &monitorFree);
        // The comparison adds 1 or 0.
        warnings += status == 4;
        errors += status == 5;
        total += monitorTotal;
        free += monitorFree;
    }
    // A total of 0 also stops here, because the share below divides by it.
    if (counted == 0 || total == 0) {
        m_Label->SetValueString(7, "---");
        m_Label->GetStatsLabel()->SetStatsString("No Active Disk Space Monitors");
        return 1;
    }
    char freeText[260], totalText[260];
    TRV_FormatSize(free, freeText, sizeof(freeText));
    TRV_FormatSize(total, totalText, sizeof(totalText));
    // One error outranks any number of warnings: 1 error and 3 warnings give code 5.
    m_Label->SetValueString(errors ? 5 : warnings ? 4 : 7, "%s", freeText);
    // With 50 GB free of 200 GB the share is printed as 25.0 %.
    m_Label->GetStatsLabel()->SetStatsString("Total: %s - Free: %.1f %c", totalText,
                                             static_cast<double>(free) / static_cast<double>(total) * 100.0, '%');
    return 1;
}
