// The General page of the "Secure File Copy" dialog: the remote server,
// its account and the destination directory. GUI thread only.
#pragma once

#include "opdialogs/rts/TRV_ScopyTab.h"
#include "opdialogs/rts/TRV_SecureGeneralTab.h"

class TRV_ScopyTabG : public TRV_SecureGeneralTab<TRV_ScopyTab> {
public:
    TRV_ScopyTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
        : TRV_SecureGeneralTab<TRV_ScopyTab>(parent, config, userConfig)
    {
    }
};
