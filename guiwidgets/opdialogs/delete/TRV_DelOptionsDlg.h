// The "File Delete Options" dialog: the General, Advanced, Rules and
// Exclude pages of a delete operation, chosen by the tab bits 1, 2, 4 and 8.
// The accept button reads "Save" in the saving form, else "Ok", and accepts
// only when every page validates. Keeps no pointer to the operation (the
// Rules page keeps its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_DelOperation;

class TRV_DelOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_DelOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_DelOperation* operation, int flags, int save);

    int FillDialog(TRV_DelOperation* operation);
    int UpdateOperation(TRV_DelOperation* operation);
};
