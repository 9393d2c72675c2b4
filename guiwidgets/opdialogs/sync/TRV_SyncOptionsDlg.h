// The "File Synchronization Options" dialog: the General, Advanced, Rules,
// Exclude, Misc and Options pages chosen by the page bits. Filling and
// writing back stop at the first page that fails. Keeps no pointer to the
// operation (the Rules page keeps its rule list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_SyncOperation;

class TRV_SyncOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_SyncOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile, TRV_SyncOperation* operation, unsigned long flags);

    int FillDialog(TRV_SyncOperation* operation);
    int UpdateOperation(TRV_SyncOperation* operation);
    // Every page's check; the first refusing page is shown. 1 when all pass.
    int Validate();

public slots:
    void Accept() override;
};
