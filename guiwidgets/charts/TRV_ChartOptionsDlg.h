// The small "Chart Options" dialog that edits a chart's header and footer:
// of a chart of the chart dialogs, a history chart of the report database
// browser, or a line chart. Texts are stored cut to their 260-byte fields at
// a character boundary. GUI thread only; the charts are not owned.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class TRV_ChartData;
class TRV_LineChart;
class TRV_SqlHistoryChart;
class TRV_ToolButton;

class TRV_ChartOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRV_ChartOptionsDlg(QWidget* parent);

    // The chart's title and footer into the edits. 1.
    int FillDialog(TRV_ChartData* chart);
    int FillDialog(TRV_SqlHistoryChart* chart);
    int FillDialog(TRV_LineChart* chart);
    // The edits back into the chart's title and footer. 1.
    int UpdateChartData(TRV_ChartData* chart);
    int UpdateChartData(TRV_SqlHistoryChart* chart);
    int UpdateChartData(TRV_LineChart* chart);

    QLineEdit* GetHeaderEdit() const { return m_HeaderEdit; }
    QLineEdit* GetFooterEdit() const { return m_FooterEdit; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }

private:
    // The edits' texts cut to 260-byte fields.
    void TakeTexts(char* header, char* footer);
    void PutTexts(const char* header, const char* footer);

    QVBoxLayout* m_Layout;
    QLabel* m_HeaderLabel;
    QLineEdit* m_HeaderEdit;
    QLabel* m_FooterLabel;
    QLineEdit* m_FooterEdit;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
