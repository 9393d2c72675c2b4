// The Exclude page of the file organizing options: the directories that no
// organizing command of the operation touches. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/organize/TRV_HsmOptionsTab.h"

class TRV_HsmOptionsTabE : public TRV_ExcludeOptionsTab<TRV_HsmOptionsTab> {
public:
    TRV_HsmOptionsTabE(QWidget* parent, TRV_HbkConfig* config)
        : TRV_ExcludeOptionsTab<TRV_HsmOptionsTab>(parent, config, 1)
    {
    }
};
