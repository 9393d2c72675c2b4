// The always-framed value panel: title, value and statistics line, each
// with every border of its colour scheme (TRV_DataLabelScheme.h). Otherwise
// as TRV_DataLabelEx. Owned by its parent; GUI thread only.
#pragma once

#include "charts/TRV_DataLabelEx.h"

class TRV_DataLabel : public TRV_DataLabelEx {
public:
    TRV_DataLabel(QWidget* parent, const char* title, int margin);

protected:
    int SetRepStatus(uint32_t status) override;
};
