// The statistics line of the system-monitor chart label; the same line as
// under the value labels. Owned by its label; GUI thread only.
#pragma once

#include "charts/TRV_DataLabelStats.h"

class TRV_SysMonLabelStats : public TRV_DataLabelStats {
public:
    explicit TRV_SysMonLabelStats(QWidget* parent) : TRV_DataLabelStats(parent) {}
};
