/*
 * Shows one of three disk figures as a large value with a read and write line under it. The disk
 * mode picks a table row, and UpdateView reads the three status fields that row names and prints
 * them with the row's own formats. Those formats take different argument types per mode, so a
 * change to the table also needs a change to the branches in UpdateView.
 */
#include "sidebar/TRV_MultiViewDisk.h"

#include <QVBoxLayout>
#include <string>

#include "charts/TRV_DataLabelStats.h"
#include "configobj/TRV_ConfigObj.h"
#include "sidebar/TRV_DiskStatusLabel.h"
#include "text/TRV_String.h"

namespace {

// Total, Read and Write name fields of the status object; Value and Stats are printf formats for
// the arguments UpdateView passes.
struct DiskModeRow {
    const char* Title;
    const char* Total;
    const char* Read;
    const char* Write;
    const char* Value;
    const char* Stats;
};

// Indexed by disk mode, so the order of the rows is part of the meaning.
constexpr DiskModeRow kDiskModes[] = {
    {"Disk Activity", "DiskAct", "ReadAct", "WriteAct", "%.1f %c", "Read: %.1f %c   Write: %.1f %c"},
    {"Disk Transfer", "DiskRate", "ReadRate", "WriteRate", "%s/Sec", "Read: %s/Sec   Write: %s/Sec"},
    {"Disk IOPS", "DiskIops", "ReadIops", "WriteIops", "%.0f IOPS", "Read: %.0f IOPS   Write: %.0f IOPS"},
};

double DiskField(TRV_ConfigObj* object, const char* name)
{
    double value = 0;
    object->GetField(name, &value);
    return value;
}

// A rate the status carries in megabytes a second, in the unit that suits
// its size ("512.00 KB", "1.50 GB").
std::string RateText(double megabytes)
{
    char text[32];
    // The cast to an unsigned type is undefined for a negative double, so such rates go in as 0. A
    // rate of 1.5 becomes 1572864 bytes.
    TRV_FormatSize(static_cast<uint64_t>(megabytes > 0 ? megabytes * 1024.0 * 1024.0 : 0), text, sizeof(text));
    return text;
}

}  // namespace

// A mode above 2 falls back to 0, which keeps later table lookups in range.
TRV_MultiViewDisk::TRV_MultiViewDisk(TRV_MultiView* view, uint32_t diskMode)
    : TRV_MultiViewTool(view), m_DiskMode(diskMode > 2 ? 0 : diskMode)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Label = new TRV_DiskStatusLabel(this, kDiskModes[m_DiskMode].Title);
    layout->addWidget(m_Label, 1);
}

int TRV_MultiViewDisk::InitView()
{
    return 1;
}

int TRV_MultiViewDisk::ResetView()
{
    m_Label->SetValueString(7, "---");
    m_Label->GetStatsLabel()->SetStatsString("Disconnected");
    return 1;
}

int TRV_MultiViewDisk::UpdateView(TRV_ConfigObj* serverStatus)
{
    if (!serverStatus->IsFieldExists("SysStatus")) {
        m_Label->SetValueString(7, "---");
        m_Label->GetStatsLabel()->SetStatsString("Loading, Please Wait ...");
        return 1;
    }
    const DiskModeRow& row = kDiskModes[m_DiskMode];
    const double total = DiskField(serverStatus, row.Total);
    const double read = DiskField(serverStatus, row.Read);
    const double write = DiskField(serverStatus, row.Write);
    if (m_DiskMode == 0) {
        m_Label->GetStatsLabel()->SetStatsString(row.Stats, read, '%', write, '%');
        m_Label->SetValueString(0, row.Value, total, '%');
    } else if (m_DiskMode == 1) {
        // The strings RateText returns live until the end of the statement, so their c_str()
        // pointers hold during the call.
        m_Label->GetStatsLabel()->SetStatsString(row.Stats, RateText(read).c_str(), RateText(write).c_str());
        m_Label->SetValueString(0, row.Value, RateText(total).c_str());
    } else {
        m_Label->GetStatsLabel()->SetStatsString(row.Stats, read, write);
        m_Label->SetValueString(0, row.Value, total);
    }
    return 1;
}
