// The Advanced page of the file synchronization options: how files are
// copied and verified, the copy buffer and the copy retries. Its typed
// Validate asks before a configuration whose buffers take more than 100 MB
// (the buffer times the file sync threads). A stored value no item carries
// is shown as no item and kept. GUI thread only.
#pragma once

#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SyncOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SyncOptionsTabA : public TRV_SyncOptionsTab {
public:
    TRV_SyncOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    using TRV_SyncOptionsTab::Validate;
    // With the operation's stored file sync threads; 0 unless confirmed.
    int Validate(TRV_SyncOperation* operation) override;
    int FillTab(TRV_SyncOperation* operation) override;
    int UpdateOperation(TRV_SyncOperation* operation) override;

    QComboBox* GetCopyModeBox() const { return m_CopyModeBox; }
    QComboBox* GetVerifyBox() const { return m_VerifyBox; }
    QComboBox* GetBufferBox() const { return m_BufferBox; }
    QComboBox* GetAlignmentBox() const { return m_AlignmentBox; }
    QSpinBox* GetRetryCountBox() const { return m_RetryCountBox; }
    QSpinBox* GetRetryDelayBox() const { return m_RetryDelayBox; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_CopyModeBox;
    QComboBox* m_VerifyBox;
    QComboBox* m_BufferBox;
    QComboBox* m_AlignmentBox;
    QSpinBox* m_RetryCountBox;
    QSpinBox* m_RetryDelayBox;
    TRV_CodeCombo m_Verify;
    TRV_CodeCombo m_Buffer;
    TRV_CodeCombo m_Alignment;
};
