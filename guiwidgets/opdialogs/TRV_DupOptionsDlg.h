// The "Duplicate Files Search Options" dialog: the General, Advanced, Rules,
// Exclude and Actions pages chosen by the page bits, and the check box
// "Process and Show Files User Names". Keeps no pointer to the operation
// (the Rules page keeps its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class QCheckBox;
class TRV_DupOperation;

class TRV_DupOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_DupOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_DupOperation* operation, unsigned long flags);

    int FillDialog(TRV_DupOperation* operation);
    int UpdateOperation(TRV_DupOperation* operation);

    QCheckBox* GetUserNamesBox() const { return m_UserNames; }

private:
    QCheckBox* m_UserNames;
};
