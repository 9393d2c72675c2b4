// The page base of the compression preview options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_PZipOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_PZipOperation.h"

class TRV_PZipOptionsTab : public TRV_TypedOptionsTab<TRV_PZipOperation> {
public:
    explicit TRV_PZipOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_PZipOperation>(parent) {}
};
