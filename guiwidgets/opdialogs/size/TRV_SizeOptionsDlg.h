// The "Disk Space Analysis Options" dialog: the General, Advanced, Reports,
// Rules, Exclude and Actions pages chosen by the page bits, and the check box
// "Process and Show Files User Names". Keeps no pointer to the operation
// (the Rules page keeps its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class QCheckBox;
class TRV_SizeOperation;

class TRV_SizeOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_SizeOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile, TRV_SizeOperation* operation, unsigned long flags);

    int FillDialog(TRV_SizeOperation* operation);
    int UpdateOperation(TRV_SizeOperation* operation);

    QCheckBox* GetUserNamesBox() const { return m_UserNames; }

private:
    QCheckBox* m_UserNames;
};
