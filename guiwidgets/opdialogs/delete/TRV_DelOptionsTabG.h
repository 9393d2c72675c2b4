// The General page of the file delete options: performance and directory
// scan modes, scan and delete threads, the input list size and the three
// delete switches (empty directories, input file lists, results
// signature). GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/delete/TRV_DelOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_DelOptionsTabG : public TRV_DelOptionsTab {
    Q_OBJECT

public:
    TRV_DelOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_DelOperation* operation) override;
    int UpdateOperation(TRV_DelOperation* operation) override;

    QComboBox* GetPerfModeBox() const { return m_Scan->GetPerfModeBox(); }
    QComboBox* GetScanModeBox() const { return m_Scan->GetScanModeBox(); }
    QSpinBox* GetScanThreadsBox() const { return m_Scan->GetScanThreadsBox(); }
    QSpinBox* GetDeleteThreadsBox() const { return m_Scan->GetThreadsBox(); }
    QSpinBox* GetMaxInputListBox() const { return m_MaxInputList; }
    QCheckBox* GetEmptyDirsBox() const { return m_EmptyDirs; }
    QCheckBox* GetInputListsBox() const { return m_InputLists; }
    QCheckBox* GetSignatureBox() const { return m_Signature; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    std::unique_ptr<TRV_ScanOptionsRows> m_Scan;
    QSpinBox* m_MaxInputList;
    QCheckBox* m_EmptyDirs;
    QCheckBox* m_InputLists;
    QCheckBox* m_Signature;
};
