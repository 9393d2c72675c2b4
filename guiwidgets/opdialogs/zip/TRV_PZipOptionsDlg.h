// The compression preview options dialog: the General, Rules and Exclude
// pages of a compression preview (tab bits 2, 4 and 8; bit 1 adds
// nothing), titled with the operation's command name or "Advanced
// Compression Options". The accept button's caption and icon are the
// caller's; it accepts when every page validates. GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_PZipOperation;

class TRV_PZipOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_PZipOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile, TRV_PZipOperation* operation, const char* acceptText,
                       const char* acceptIcon, unsigned long flags);

    int FillDialog(TRV_PZipOperation* operation);
    int UpdateOperation(TRV_PZipOperation* operation);
};
