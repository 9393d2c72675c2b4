// The General page of the file search options: the default report title,
// the result limits, the input list, what kinds of items are searched, the
// text-extraction pool (when text extraction is on) and the saving of the
// report. GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_ReportSaveControls.h"
#include "opdialogs/search/TRV_SearchOptionsTab.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SearchOptionsTabG : public TRV_SearchOptionsTab {
    Q_OBJECT

public:
    TRV_SearchOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_SearchOptionsTabG() override;

    int FillTab(TRV_SearchOperation* operation) override;
    int UpdateOperation(TRV_SearchOperation* operation) override;

    QLineEdit* GetTitleEdit() const { return m_TitleEdit; }
    QSpinBox* GetMaxResultsBox() const { return m_MaxResults; }
    QSpinBox* GetMaxDisplayBox() const { return m_MaxDisplay; }
    QSpinBox* GetInputListBox() const { return m_InputList; }
    QComboBox* GetSearchModeBox() const { return m_SearchMode; }
    QLineEdit* GetPoolEdit() const { return m_PoolEdit; }
    TRV_ReportSaveControls* GetReportControls() const { return m_Report.get(); }

public slots:
    void BrowseReportFile();
    void SaveReportClicked();
    void ReportFormatChanged(int index);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QLineEdit* m_TitleEdit;
    QSpinBox* m_MaxResults;
    QSpinBox* m_MaxDisplay;
    QSpinBox* m_InputList;
    QComboBox* m_SearchMode;
    QLineEdit* m_PoolEdit = nullptr;
    std::unique_ptr<TRV_ReportSaveControls> m_Report;
};
