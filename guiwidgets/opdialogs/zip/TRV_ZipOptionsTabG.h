// The General page of the advanced compression options: compression level,
// compression and scan threads, performance mode, and whether the files
// are copied or moved into the archive. A stored value outside a box's
// range is shown and written back at the nearest end. GUI thread only.
#pragma once

#include "opdialogs/zip/TRV_ZipCompressionRows.h"
#include "opdialogs/zip/TRV_ZipOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ZipOptionsTabG : public TRV_ZipOptionsTab {
    Q_OBJECT

public:
    TRV_ZipOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_ZipOperation* operation) override;
    int UpdateOperation(TRV_ZipOperation* operation) override;

    QSpinBox* GetLevelBox() const { return m_Rows.GetLevelBox(); }
    QSpinBox* GetThreadsBox() const { return m_Rows.GetThreadsBox(); }
    QSpinBox* GetScanThreadsBox() const { return m_Rows.GetScanThreadsBox(); }
    QComboBox* GetPerfModeBox() const { return m_Rows.GetPerfModeBox(); }
    QComboBox* GetCopyModeBox() const { return m_CopyMode; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    TRV_ZipCompressionRows m_Rows;
    QComboBox* m_CopyMode;
};
