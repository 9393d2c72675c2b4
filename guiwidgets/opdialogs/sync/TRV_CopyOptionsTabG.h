// The General page of the file copy options: how existing files are
// treated, the copy mode, the verification signature, the performance mode
// and the copy threads. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_CopyOptionsTab.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_CopyOptionsTabG : public TRV_CopyOptionsTab {
public:
    TRV_CopyOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_CopyOperation* operation) override;
    int UpdateOperation(TRV_CopyOperation* operation) override;

    QComboBox* GetOverwriteBox() const { return m_OverwriteBox; }
    QComboBox* GetCopyModeBox() const { return m_CopyModeBox; }
    QComboBox* GetVerifyBox() const { return m_VerifyBox; }
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QSpinBox* GetThreadsBox() const { return m_ThreadsBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_OverwriteBox;
    QComboBox* m_CopyModeBox;
    QComboBox* m_VerifyBox;
    QComboBox* m_PerfModeBox;
    QSpinBox* m_ThreadsBox;
};
