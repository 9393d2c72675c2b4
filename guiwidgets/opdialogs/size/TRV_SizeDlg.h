// The "Analyze Disk Space Usage" launch dialog: the inputs of one disk space
// analysis (and, for a saved command, its inputs mode), "Options" for the
// disk space analysis options dialog, and Start or Save. Works on a copy of
// the caller's TRV_SizeOperation, written back by UpdateOperation. GUI
// thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_LaunchDlg.h"

class TRV_SizeOperation;

class TRV_SizeDlg : public TRV_LaunchDlg {
    Q_OBJECT

public:
    // A null or empty title gives "Analyze Disk Space Usage".
    TRV_SizeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                TRV_SizeOperation* operation, TRV_List<unsigned long>* inputDirs,
                TRV_List<unsigned long>* inputFiles, int edit, const char* title = nullptr);
    ~TRV_SizeDlg() override;

    int FillDialog();
    int UpdateOperation();

    // The copy the dialog and its options edit.
    TRV_SizeOperation* GetWorkingOperation() const { return m_Working.get(); }

public slots:
    void AdvancedOptions() override;

private:
    TRV_SizeOperation* m_Operation;
    std::unique_ptr<TRV_SizeOperation> m_Working;
};
