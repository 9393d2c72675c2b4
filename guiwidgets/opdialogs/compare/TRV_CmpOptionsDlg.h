// The "Compare Directories Options" dialog: the General, Advanced, Rules,
// Exclude and Actions pages chosen by the page bits. Ok accepts when every page
// validates; the write-back stops at the first page that fails. Keeps no
// pointer to the operation (the Rules page keeps its rule list, the
// Actions page the operation, whose action list it changes at once). GUI thread
// only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_CmpOperation;

class TRV_CmpOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_CmpOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                      TRV_ConfigObj* profile, TRV_CmpOperation* operation, unsigned long flags);

    int FillDialog(TRV_CmpOperation* operation);
    int UpdateOperation(TRV_CmpOperation* operation);
};
