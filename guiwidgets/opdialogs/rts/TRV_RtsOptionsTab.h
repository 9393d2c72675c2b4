// The page base of the "Real-Time File Sync Options" dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_RtsOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_RtsOperation.h"

class TRV_RtsOptionsTab : public TRV_TypedOptionsTab<TRV_RtsOperation> {
public:
    explicit TRV_RtsOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_RtsOperation>(parent) {}
};
