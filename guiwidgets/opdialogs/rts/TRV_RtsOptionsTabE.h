// The Exclude page of the real-time sync options: the directories the
// synchronization leaves out. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/rts/TRV_RtsOptionsTab.h"

class TRV_RtsOptionsTabE : public TRV_ExcludeOptionsTab<TRV_RtsOptionsTab> {
public:
    TRV_RtsOptionsTabE(QWidget* parent, TRV_HbkConfig* config)
        : TRV_ExcludeOptionsTab<TRV_RtsOptionsTab>(parent, config, 1)
    {
    }
};
