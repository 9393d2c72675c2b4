// The page base of the disk change monitor dialog: its pages implement the
// typed FillTab/UpdateOperation on TRV_MonOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_MonOperation.h"

class TRV_MonOperationTab : public TRV_TypedOptionsTab<TRV_MonOperation> {
public:
    explicit TRV_MonOperationTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_MonOperation>(parent) {}
};
