// The page base of the disk space analysis options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_SizeOperation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_SizeOperation.h"

class TRV_SizeOptionsTab : public TRV_TypedOptionsTab<TRV_SizeOperation> {
public:
    explicit TRV_SizeOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_SizeOperation>(parent) {}
};
