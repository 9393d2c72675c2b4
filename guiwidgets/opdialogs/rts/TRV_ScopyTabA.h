// The Advanced page of the "Secure File Copy" dialog: what happens to an
// existing destination file, the compression level of transferred data,
// the performance mode and the thread counts (all but the level in the
// operation's process options). A stored code no row carries shows no
// row and is kept when saved. GUI thread only.
#pragma once

#include "opdialogs/rts/TRV_ScopyTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ScopyTabA : public TRV_ScopyTab {
public:
    TRV_ScopyTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_ScopyOperation* operation) override;
    int UpdateOperation(TRV_ScopyOperation* operation) override;

    QComboBox* GetOverwriteBox() const { return m_Overwrite; }
    QComboBox* GetCompressionBox() const { return m_Compression; }
    QComboBox* GetPerfModeBox() const { return m_PerfMode; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreads; }
    QSpinBox* GetCopyThreadsBox() const { return m_CopyThreads; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_Overwrite;
    QComboBox* m_Compression;
    QComboBox* m_PerfMode;
    QSpinBox* m_ScanThreads;
    QSpinBox* m_CopyThreads;
};
