// The page base of the "Secure File Synchronization" dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_SsyncOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_SsyncOperation.h"

class TRV_SsyncTab : public TRV_TypedOptionsTab<TRV_SsyncOperation> {
public:
    explicit TRV_SsyncTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_SsyncOperation>(parent) {}
};
