// The "File Organizing Options" dialog: the settings of a whole file
// organizing operation in pages chosen by the tab flags (General 1, Rules
// 2, Exclude 4, Misc 8). "Ok" keeps the dialog open on the Misc page while
// a checked row there has no text (UpdateOperation checks again: that page
// then writes nothing of its own, the others still write theirs). Rules
// edited on the Rules page are in the operation's rule list at once. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_HsmOperation;
class TRV_HsmOptionsTab;

class TRV_HsmOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    static constexpr int kAllTabs = 0x0f;

    TRV_HsmOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_HsmOperation* operation, int flags);

    // Every page in tab order, whatever the pages return. 1.
    int FillDialog(TRV_HsmOperation* operation);
    int UpdateOperation(TRV_HsmOperation* operation);

    using TRV_OptionsDlg::GetTab;
    // The page of exactly this name; 0 (output untouched) when none.
    int GetTab(const char* name, TRV_HsmOptionsTab** tab) const;
};
