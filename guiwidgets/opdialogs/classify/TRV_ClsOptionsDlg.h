// The "File Classification Options" dialog: the General, Advanced, Rules,
// Exclude and Actions pages chosen by the page bits, and the check box
// "Process and Show Files User Names". Keeps no pointer to the operation
// (the Rules page keeps its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

#include "settings/TRV_ClsOperation.h"

class TRV_ClsOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_ClsOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_ClsOperation* operation, unsigned long flags);

    int FillDialog(TRV_ClsOperation* operation) { return FillWithUserNames(operation); }
    int UpdateOperation(TRV_ClsOperation* operation) { return UpdateWithUserNames(operation); }
};
