// The "Real-Time File Sync Options" dialog: the advanced settings of a
// real-time synchronization in pages chosen by the tab flags (General 1,
// Advanced 2, Rules 8, Exclude 4, Misc 16, Options 32; built in that
// order). Every page validates, so "Ok" always closes it. Rules edited on
// the Rules page are in the operation's rule list at once; the other pages
// write only in UpdateOperation. GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_RtsOperation;
class TRV_RtsOptionsTab;

class TRV_RtsOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    static constexpr int kAllTabs = 0x3f;

    TRV_RtsOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_RtsOperation* operation, int flags);

    // The pages in tab order; 0 at the first page that returns 0, else 1.
    int FillDialog(TRV_RtsOperation* operation);
    int UpdateOperation(TRV_RtsOperation* operation);

    using TRV_OptionsDlg::GetTab;
    // The page of exactly this name; 0 (output untouched) when none.
    int GetTab(const char* name, TRV_RtsOptionsTab** tab) const;
};
