/*
 * Shows CPU load as the large value and memory figures beneath it, read anew from each status
 * object. SysStatus decides the path: without it the panel shows a loading text, with it the value
 * also becomes the status code of the label.
 */
#include "sidebar/TRV_MultiViewSystem.h"

#include <QVBoxLayout>

#include "charts/TRV_DataLabelStats.h"
#include "configobj/TRV_ConfigObj.h"
#include "sidebar/TRV_SystemStatusLabel.h"
#include "text/TRV_String.h"

TRV_MultiViewSystem::TRV_MultiViewSystem(TRV_MultiView* view) : TRV_MultiViewTool(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Label = new TRV_SystemStatusLabel(this, "System Status");
    layout->addWidget(m_Label, 1);
}

int TRV_MultiViewSystem::InitView()
{
    return 1;
}

int TRV_MultiViewSystem::ResetView()
{
    m_Label->SetValueString(7, "---");
    m_Label->GetStatsLabel()->SetStatsString("Disconnected");
    return 1;
}

int TRV_MultiViewSystem::UpdateView(TRV_ConfigObj* serverStatus)
{
    uint32_t status = 0;
    if (!serverStatus->GetField("SysStatus", &status)) {
        m_Label->SetValueString(7, "---");
        m_Label->GetStatsLabel()->SetStatsString("Loading, Please Wait ...");
        return 1;
    }
    double cpu = 0, memory = 0, free = 0;
    serverStatus->GetField("CpuUsage", &cpu);
    serverStatus->GetField("MemUsage", &memory);
    serverStatus->GetField("MemFree", &free);
    // The percent sign is passed as a character argument for %c.
    m_Label->SetValueString(status, "CPU  %.1f %c", cpu, '%');
    // The status carries free memory in megabytes; it is shown in the unit
    // that suits its size.
    char freeText[32];
    // A negative amount goes in as 0, as its cast to an unsigned type would be undefined. 512
    // becomes 536870912 bytes.
    TRV_FormatSize(static_cast<uint64_t>(free > 0 ? free * 1024.0 * 1024.0 : 0), freeText, sizeof(freeText));
    m_Label->GetStatsLabel()->SetStatsString("Memory Usage: %.0f %c   Free: %s", memory, '%', freeText);
    return 1;
}
