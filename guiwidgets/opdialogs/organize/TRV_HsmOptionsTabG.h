// The General page of the file organizing options: whether the operation
// runs with a preview, the compression level of its compressing actions,
// the performance mode and the directory scanning and file processing
// thread counts (the last three in the operation's process options). GUI
// thread only.
#pragma once

#include "opdialogs/organize/TRV_HsmOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_HsmOptionsTabG : public TRV_HsmOptionsTab {
public:
    TRV_HsmOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_HsmOperation* operation) override;
    int UpdateOperation(TRV_HsmOperation* operation) override;

    QComboBox* GetProcessModeBox() const { return m_ProcessModeBox; }
    QComboBox* GetCompressionBox() const { return m_CompressionBox; }
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreadsBox; }
    QSpinBox* GetStreamsBox() const { return m_StreamsBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_ProcessModeBox;
    QComboBox* m_CompressionBox;
    QComboBox* m_PerfModeBox;
    QSpinBox* m_ScanThreadsBox;
    QSpinBox* m_StreamsBox;
};
