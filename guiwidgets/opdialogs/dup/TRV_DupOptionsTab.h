// The page base of the duplicates search options dialog: its pages implement the
// typed FillTab/UpdateOperation on TRV_DupOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_DupOperation.h"

class TRV_DupOptionsTab : public TRV_TypedOptionsTab<TRV_DupOperation> {
public:
    explicit TRV_DupOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_DupOperation>(parent) {}
};
