// The page base of the integrity monitoring options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_FimOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_FimOperation.h"

class TRV_FimOptionsTab : public TRV_TypedOptionsTab<TRV_FimOperation> {
public:
    explicit TRV_FimOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_FimOperation>(parent) {}
};
