// The "Compare Directories Action" dialog: one action of a directory
// comparison (a notification, a command, a saved report or the report
// database) and from how many changes it runs. Edits the caller's
// TRV_CmpAction (not owned) in UpdateAction only. GUI thread only.
#pragma once

#include "opdialogs/TRV_ChangeActionDlg.h"
#include "settings/actions/TRV_CmpAction.h"

class TRV_CmpActionDlg : public TRV_ChangeActionDlgOf<TRV_CmpAction> {
    Q_OBJECT

public:
    TRV_CmpActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                     TRV_CmpAction* action);
};
