// The page base of the file search options dialog: its pages implement the
// typed FillTab/UpdateOperation on TRV_SearchOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_SearchOperation.h"

class TRV_SearchOptionsTab : public TRV_TypedOptionsTab<TRV_SearchOperation> {
public:
    explicit TRV_SearchOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_SearchOperation>(parent) {}
};
