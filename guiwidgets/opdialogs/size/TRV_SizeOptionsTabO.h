// The Advanced page of the disk space analysis options: the scanning
// threads, the directory scan mode, the performance mode, how used space is
// counted and how results are sorted. A stored value no item stands for is
// shown as no item and kept. GUI thread only.
#pragma once

#include "opdialogs/size/TRV_SizeOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SizeOptionsTabO : public TRV_SizeOptionsTab {
public:
    TRV_SizeOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_SizeOperation* operation) override;
    int UpdateOperation(TRV_SizeOperation* operation) override;

    QSpinBox* GetThreadsBox() const { return m_ThreadsBox; }
    QComboBox* GetScanModeBox() const { return m_ScanModeBox; }
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QComboBox* GetCountModeBox() const { return m_CountModeBox; }
    QComboBox* GetSortingBox() const { return m_SortingBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QSpinBox* m_ThreadsBox;
    QComboBox* m_ScanModeBox;
    QComboBox* m_PerfModeBox;
    QComboBox* m_CountModeBox;
    QComboBox* m_SortingBox;
};
