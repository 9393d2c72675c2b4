// The page base of the advanced compression options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_ZipOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_ZipOperation.h"

class TRV_ZipOptionsTab : public TRV_TypedOptionsTab<TRV_ZipOperation> {
public:
    explicit TRV_ZipOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_ZipOperation>(parent) {}
};
