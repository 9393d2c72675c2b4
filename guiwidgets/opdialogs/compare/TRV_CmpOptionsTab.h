// The page base of the directory compare options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_CmpOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_CmpOperation.h"

class TRV_CmpOptionsTab : public TRV_TypedOptionsTab<TRV_CmpOperation> {
public:
    explicit TRV_CmpOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_CmpOperation>(parent) {}
};
