// The page base of the "File Organizing Options" dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_HsmOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_HsmOperation.h"

class TRV_HsmOptionsTab : public TRV_TypedOptionsTab<TRV_HsmOperation> {
public:
    explicit TRV_HsmOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_HsmOperation>(parent) {}
};
