// The page base of the classification options dialog: its pages implement the
// typed FillTab/UpdateOperation on TRV_ClsOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_ClsOperation.h"

class TRV_ClsOptionsTab : public TRV_TypedOptionsTab<TRV_ClsOperation> {
public:
    explicit TRV_ClsOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_ClsOperation>(parent) {}
};
