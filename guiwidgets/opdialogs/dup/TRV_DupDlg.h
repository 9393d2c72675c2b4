// The "Search Duplicate Files" launch dialog: the inputs of one duplicates
// search (and, for a saved command, its inputs mode), "Options" for the
// duplicate options dialog, and Start or Save. Works on a copy of the
// caller's TRV_DupOperation, written back by UpdateDupOperation. GUI thread
// only.
#pragma once

#include <memory>

#include "opdialogs/TRV_LaunchDlg.h"

class TRV_DupOperation;

class TRV_DupDlg : public TRV_LaunchDlg {
    Q_OBJECT

public:
    TRV_DupDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
               TRV_DupOperation* operation, TRV_List<unsigned long>* inputDirs, TRV_List<unsigned long>* inputFiles,
               int edit);
    ~TRV_DupDlg() override;

    int FillDialog();
    int UpdateDupOperation();

    // The copy the dialog and its options edit.
    TRV_DupOperation* GetWorkingOperation() const { return m_Working.get(); }

public slots:
    void AdvancedOptions() override;

private:
    TRV_DupOperation* m_Operation;
    std::unique_ptr<TRV_DupOperation> m_Working;
};
