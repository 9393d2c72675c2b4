// The Advanced page of the classification options: threads, directory
// scanning, performance mode, how used disk space is counted and the saving
// of the report. GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/classify/TRV_ClsOptionsTab.h"
#include "opdialogs/TRV_ReportSaveControls.h"
#include "opdialogs/TRV_ScanOptionsRows.h"

class QComboBox;
class QGridLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ClsOptionsTabO : public TRV_ClsOptionsTab {
    Q_OBJECT

public:
    TRV_ClsOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_ClsOptionsTabO() override;

    int FillTab(TRV_ClsOperation* operation) override;
    int UpdateOperation(TRV_ClsOperation* operation) override;

    TRV_ScanOptionsRows* GetScanRows() const { return m_Scan.get(); }
    QComboBox* GetDscModeBox() const { return m_DscModeBox; }
    TRV_ReportSaveControls* GetReportControls() const { return m_Report.get(); }

public slots:
    void BrowseReportFile();
    void SaveReportClicked();
    void ReportFormatChanged(int index);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    std::unique_ptr<TRV_ScanOptionsRows> m_Scan;
    QComboBox* m_DscModeBox;
    std::unique_ptr<TRV_ReportSaveControls> m_Report;
};
