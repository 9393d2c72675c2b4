// The "Duplicate Files Search Options" dialog: the General, Advanced, Rules,
// Exclude and Actions pages chosen by the page bits, and the check box
// "Process and Show Files User Names". Keeps no pointer to the operation
// (the Rules page keeps its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

#include "settings/TRV_DupOperation.h"

class TRV_DupOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_DupOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_DupOperation* operation, unsigned long flags);

    int FillDialog(TRV_DupOperation* operation) { return FillWithUserNames(operation); }
    int UpdateOperation(TRV_DupOperation* operation) { return UpdateWithUserNames(operation); }
};
