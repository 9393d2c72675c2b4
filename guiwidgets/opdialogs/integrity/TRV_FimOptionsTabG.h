// The Advanced page of the integrity monitoring options: the signature the
// verification computes, how fast and with how many threads it works, and
// after how many changed files it stops. Nothing to validate. Reads and
// writes the operation passed to FillTab and UpdateOperation. GUI thread
// only.
#pragma once

#include <cstdint>

#include "opdialogs/integrity/TRV_FimOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_FimOptionsTabG : public TRV_FimOptionsTab {
    Q_OBJECT

public:
    TRV_FimOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_FimOperation* operation) override;
    // A verification mode box without a choice stores SHA-256 (0); a stored
    // performance mode the box does not offer is kept. 1.
    int UpdateOperation(TRV_FimOperation* operation) override;

    QComboBox* GetSignatureBox() const { return m_SignatureBox; }
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QSpinBox* GetThreadsBox() const { return m_ThreadsBox; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreadsBox; }
    QCheckBox* GetMaxChangeCheck() const { return m_MaxChangeCheck; }
    QSpinBox* GetMaxChangeBox() const { return m_MaxChangeBox; }

    // The page offers the stream count's row up to 16 process threads.
    static constexpr uint32_t kMaxThreads = 16;

public slots:
    void MaxChangeClicked();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_SignatureBox;
    QComboBox* m_PerfModeBox;
    QSpinBox* m_ThreadsBox;
    QSpinBox* m_ScanThreadsBox;
    QCheckBox* m_MaxChangeCheck;
    QSpinBox* m_MaxChangeBox;
};
