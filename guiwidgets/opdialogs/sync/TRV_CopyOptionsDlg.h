// The file copy options dialog, titled by its caller ("File Copy Options"):
// the General, Advanced, Rules, Exclude, Options and Misc pages chosen by
// the page bits. Keeps no pointer to the operation (the Rules page keeps
// its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_CopyOperation;

class TRV_CopyOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_CopyOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile, TRV_CopyOperation* operation, const char* title, unsigned long flags);

    int FillDialog(TRV_CopyOperation* operation);
    int UpdateOperation(TRV_CopyOperation* operation);
};
