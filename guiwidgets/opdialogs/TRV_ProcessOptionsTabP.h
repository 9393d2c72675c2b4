// The page "Performance" of the process options: the number of parallel
// streams and the performance mode, whose delays between files and between
// data blocks follow the mode (greyed out, never typed). GUI thread only.
#pragma once

#include <cstdint>

#include "opdialogs/TRV_ProcessOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ProcessOptionsTabP : public TRV_ProcessOptionsTab {
    Q_OBJECT

public:
    TRV_ProcessOptionsTabP(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // The mode first (its change sets the mode's delays), then the stream
    // count and the stored delays, which replace the mode's pair. 1.
    int FillTab(TRV_ProcessOptions* options) override;
    // Mode as the current position (-1 when none), streams and delays. 1.
    int GetData(TRV_ProcessOptions* options) override;

    QSpinBox* GetStreamBox() const { return m_StreamBox; }

    // The page offers the stream count's row up to 16 streams.
    static constexpr uint32_t kMaxStreams = 16;
    QComboBox* GetModeBox() const { return m_ModeBox; }
    QSpinBox* GetFileDelayBox() const { return m_FileDelayBox; }
    QSpinBox* GetBlockDelayBox() const { return m_BlockDelayBox; }

public slots:
    // Shows the delays of the current mode (0 and 0 without one) and keeps
    // both delay boxes disabled.
    void PerfModeChanged(int index);
    void StreamCountChanged(int count);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QSpinBox* m_StreamBox;
    QComboBox* m_ModeBox;
    QSpinBox* m_FileDelayBox;
    QSpinBox* m_BlockDelayBox;
};
