// The Advanced page of the duplicates search options: threads, directory
// scanning, performance mode and the saving of the report. GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/dup/TRV_DupOptionsTab.h"
#include "opdialogs/TRV_ReportSaveControls.h"
#include "opdialogs/TRV_ScanOptionsRows.h"

class QGridLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_DupOptionsTabO : public TRV_DupOptionsTab {
    Q_OBJECT

public:
    TRV_DupOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_DupOptionsTabO() override;

    int FillTab(TRV_DupOperation* operation) override;
    int UpdateOperation(TRV_DupOperation* operation) override;

    TRV_ScanOptionsRows* GetScanRows() const { return m_Scan.get(); }
    TRV_ReportSaveControls* GetReportControls() const { return m_Report.get(); }

public slots:
    void BrowseReportFile();
    void SaveReportClicked();
    void ReportTypeChanged(int index);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    std::unique_ptr<TRV_ScanOptionsRows> m_Scan;
    std::unique_ptr<TRV_ReportSaveControls> m_Report;
};
