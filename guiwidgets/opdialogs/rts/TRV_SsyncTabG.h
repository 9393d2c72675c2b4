// The General page of the "Secure File Synchronization" dialog: the source
// and destination directories, the remote server and its account. GUI
// thread only.
#pragma once

#include "opdialogs/rts/TRV_SecureGeneralTab.h"
#include "opdialogs/rts/TRV_SsyncTab.h"

class TRV_SsyncTabG : public TRV_SecureGeneralTab<TRV_SsyncTab> {
public:
    TRV_SsyncTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
        : TRV_SecureGeneralTab<TRV_SsyncTab>(parent, config, userConfig)
    {
    }
};
