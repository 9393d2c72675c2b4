// The page base of the file delete options dialog: its pages implement the
// typed FillTab/UpdateOperation on TRV_DelOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_DelOperation.h"

class TRV_DelOptionsTab : public TRV_TypedOptionsTab<TRV_DelOperation> {
public:
    explicit TRV_DelOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_DelOperation>(parent) {}
};
