// The "File Integrity Monitoring Action" dialog: one action of an integrity
// verification (a notification, a system log entry, a saved report, the
// report database or a command) and from how many changed files it runs.
// Edits the caller's TRV_FimAction (not owned) in UpdateAction only. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_ChangeActionDlg.h"
#include "settings/actions/TRV_FimAction.h"

class TRV_FimActionDlg : public TRV_ChangeActionDlgOf<TRV_FimAction> {
    Q_OBJECT

public:
    TRV_FimActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                     TRV_FimAction* action);
};
