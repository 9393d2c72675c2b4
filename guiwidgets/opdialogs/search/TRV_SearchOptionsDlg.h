// The "File Search Options" dialog: the General, Advanced, Exclude, Actions
// and Options pages chosen by the page bits (the search's rules are edited
// in its launch dialog). The Actions page works on the operation given to
// the constructor. GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"
#include "settings/TRV_SearchOperation.h"

class TRV_SearchOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_SearchOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_SearchOperation* operation, unsigned long flags);

    int FillDialog(TRV_SearchOperation* operation) { return FillPages(operation); }
    int UpdateOperation(TRV_SearchOperation* operation) { return UpdatePages(operation); }

private:
    TRV_SearchOperation* m_Operation;
};
