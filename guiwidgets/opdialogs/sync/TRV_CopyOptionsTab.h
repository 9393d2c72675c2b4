// The page base of the file copy options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_CopyOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_CopyOperation.h"

class TRV_CopyOptionsTab : public TRV_TypedOptionsTab<TRV_CopyOperation> {
public:
    explicit TRV_CopyOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_CopyOperation>(parent) {}
};
