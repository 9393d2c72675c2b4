// The page base of the "Secure File Copy" dialog: its pages implement the
// typed FillTab/UpdateOperation on TRV_ScopyOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_ScopyOperation.h"

class TRV_ScopyTab : public TRV_TypedOptionsTab<TRV_ScopyOperation> {
public:
    explicit TRV_ScopyTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_ScopyOperation>(parent) {}
};
