// The "Advanced Compression Options" dialog of a ZIP compression: the
// General, Rules and Exclude pages (tab bits 2, 4 and 8), titled with the
// operation's command name when it has one. The accept button's caption
// and icon are the caller's; it accepts when every page validates. Rules
// edited on the Rules page are in the operation's rule list at once (the
// compression dialog hands this dialog a working copy). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_ZipOperation;

class TRV_ZipOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_ZipOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_ZipOperation* operation, const char* acceptText, const char* acceptIcon,
                      unsigned long flags);

    int FillDialog(TRV_ZipOperation* operation);
    int UpdateOperation(TRV_ZipOperation* operation);
};
