// "Change Report" of two disk space reports: one row per change (totals,
// directories, file sizes, new and deleted directories and files), the two
// report times and the number of changes, saved in five formats. The
// caller owns the change report. GUI thread only.
#pragma once

#include "changereports/TRV_ChangeReportDlg.h"

class QLabel;
class TRV_SizeChangeReport;
class TRV_SizeChangeView;

class TRV_SizeChangeReportDlg : public TRV_ChangeReportDlg {
    Q_OBJECT
public:
    TRV_SizeChangeReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                            TRV_ConfigObj* params, TRV_SizeChangeReport* report);

    QLabel* GetFromTimeLabel() const { return m_FromTime; }
    QLabel* GetToTimeLabel() const { return m_ToTime; }
    QLabel* GetChangesLabel() const { return m_Changes; }

protected:
    std::vector<tagTRV_CHANGE_LIST_ROW> BuildRows() const override;
    int SaveTo(uint32_t format, const char* fileName) override;
    void AddLabels(QHBoxLayout* row) override;
    void UpdateLabels() override;
    int HasRowEntries() const override { return 1; }

private:
    TRV_SizeChangeReport* m_Report;
    QLabel* m_FromTime = nullptr;
    QLabel* m_ToTime = nullptr;
    QLabel* m_Changes = nullptr;
};
