// The General page of the compression preview options: maximum results,
// compression level, compression and scan threads, performance mode. A
// stored value outside a box's range is shown and written back at the
// nearest end. GUI thread only.
#pragma once

#include "opdialogs/zip/TRV_PZipOptionsTab.h"
#include "opdialogs/zip/TRV_ZipCompressionRows.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_PZipOptionsTabG : public TRV_PZipOptionsTab {
    Q_OBJECT

public:
    TRV_PZipOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_PZipOperation* operation) override;
    int UpdateOperation(TRV_PZipOperation* operation) override;

    QSpinBox* GetMaxResultsBox() const { return m_MaxResults; }
    QSpinBox* GetLevelBox() const { return m_Rows.GetLevelBox(); }
    QSpinBox* GetThreadsBox() const { return m_Rows.GetThreadsBox(); }
    QSpinBox* GetScanThreadsBox() const { return m_Rows.GetScanThreadsBox(); }
    QComboBox* GetPerfModeBox() const { return m_Rows.GetPerfModeBox(); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QSpinBox* m_MaxResults;
    TRV_ZipCompressionRows m_Rows;
};
