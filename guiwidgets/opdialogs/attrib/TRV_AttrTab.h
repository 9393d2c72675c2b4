// The page base of the change-file-attributes dialog: its pages implement
// the typed FillTab/UpdateOperation on TRV_AttrOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_AttrOperation.h"

class TRV_AttrTab : public TRV_TypedOptionsTab<TRV_AttrOperation> {
public:
    explicit TRV_AttrTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_AttrOperation>(parent) {}
};
