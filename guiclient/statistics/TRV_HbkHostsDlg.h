// "Disk Space Usage Per Host" of the reports browser: one chart value per
// host of a set of stored reports of one report type (disk space analysis,
// file classification or duplicate files), the disk space or the number of
// files of each host's newest report per disk or directory, as a pie or a
// bars chart (TRV_SqlChartPainter). The server builds and analyses a report
// view over the reports (AddReportViewEx, AnalyzeReports); the window
// downloads it, drops the server's view at once and from then on works on
// its own copy: the check list of hosts, the disks and directories and the
// report labels selectors narrow the chart, hosts get display names for it,
// and the chart is copied, printed or saved as a PDF report. Nothing is sent
// back to the server. The per-user window (TRV_HbkUsersDlg) is this window
// with a users list.
//
// The browser constructs it over its "Reports" object (one field per report
// id), shows it only when FillDialog returned 1 and destroys it after it
// closed. Configurations, the interface and the report list are borrowed.
// GUI thread only; each remote call blocks until the server answers.
#pragma once

#include <cstdint>

#include <QDialog>

#include "reportdb/TRV_SqlCheckList.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reportdocs/TRV_ChartData.h"
#include "reportstore/TRV_HbkReportView.h"

class QBoxLayout;
class QComboBox;
class QContextMenuEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportHost;
class TRV_ToolButton;

class TRV_HbkHostsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_HbkHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                    TRV_HarbrookInterface* server, TRV_ConfigObj* reports);
    ~TRV_HbkHostsDlg() override;
    TRV_HbkHostsDlg(const TRV_HbkHostsDlg&) = delete;
    TRV_HbkHostsDlg& operator=(const TRV_HbkHostsDlg&) = delete;

    // The first analysis, the lists and the chart; 0 (logged) when the
    // analysis fails: the window is not to be shown then.
    int FillDialog();
    // Builds, analyses and downloads a server view of the current report
    // type into the window's view and deletes the server's view. 0 (logged)
    // on failure.
    int UpdateReportView();
    // Refills the lists and the chart data when asked, then draws the image;
    // 0 when the label is too small to draw.
    int UpdateChart(int rebuild);
    int UpdateHostsView();
    int SetHostsSelection(int value, int all);
    void HostsContextMenuEvent(QContextMenuEvent* event);
    // The chart into a painter of the size (the chart type box chooses).
    int DrawChart(QPainter* painter, uint32_t width, uint32_t height, const QColor& background);
    // What an empty chart says in place of "NO DATA TO DISPLAY" (nullptr
    // for that text).
    virtual const char* EmptyChartText() const;

    uint32_t CurrentType() const;
    TRV_HbkReportView* GetView() { return &m_View; }
    TRV_ChartData* GetChartData() { return &m_Chart; }
    QLabel* GetChartLabel() const { return m_ChartLabel; }
    TRV_SqlTreeView* GetHostList() const { return m_HostList; }
    QComboBox* GetReportTypeBox() const { return m_ReportType; }
    QComboBox* GetChartTypeBox() const { return m_ChartType; }
    QComboBox* GetChartModeBox() const { return m_ChartMode; }
    QLineEdit* GetInputsLine() const { return m_InputsLine; }
    QLineEdit* GetLabelsLine() const { return m_LabelsLine; }
    TRV_ToolButton* GetInputsButton() const { return m_InputsButton; }
    TRV_ToolButton* GetLabelsButton() const { return m_LabelsButton; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }

public slots:
    void CommandTypeChanged(int index);
    void HostClicked(QTreeWidgetItem* item, int column);
    void HostSelected(QTreeWidgetItem* item, int column);
    void SelectHosts();
    void UnselectHosts();
    void SelectAllHosts();
    void UnselectAllHosts();
    void SetHostDisplayName();
    void ChartOptions();
    void CopyToClipboard();
    void PrintChart();
    void SaveReport();
    void ChartModeChanged(int index);
    void ChartTypeChanged(int index);
    void SelectInputs();
    void SelectLabels();

protected:
    // What tells the two windows apart.
    struct Texts {
        const char* Method;          // the class name in log lines
        uint32_t AnalysisMode;       // 0 hosts, 1 hosts and users
        const char* Title;           // the first window title
        const char* Per;             // "Host" or "User" in the chart titles
        const char* HostNameRefusal; // the refusal of an empty host name
        const char* ReportTitle;     // the default PDF file name's title
        const char* SavedMessage;    // the notice after saving the PDF
    };
    TRV_HbkHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                    TRV_HarbrookInterface* server, TRV_ConfigObj* reports, const Texts& texts);

    // The lists refreshed before a recomputation.
    virtual void UpdateLists();
    // Recomputes the chart data from the view.
    virtual void BuildChart();
    // Writes the PDF report; 1 when written.
    virtual int WriteReport(const char* path);
    // Empties the chart data and sets its texts for the current type and
    // mode; 1 in file-count mode.
    int SetChartTexts();
    TRV_HbkReportHost* FindHost(QTreeWidgetItem* item);
    TRV_HbkReportHost* FindHostById(uint32_t id);
    // The selected flag of a host or user found by id, for the check lists.
    template <class Find>
    static TRV_SqlTreeView::Flag RecordFlag(Find find)
    {
        return [find](uint32_t id, int value) {
            auto* record = find(id);
            if (!record)
                return -1;
            record->SetSelected(value < 0 ? (record->GetSelected() ? 0 : 1) : value);
            return record->GetSelected() ? 1 : 0;
        };
    }
    // Asks for a display name (title, label, refusal, current name); 1 with
    // a non-empty one in the buffer, else 0 (the refusal shown if empty).
    int AskDisplayName(const char* title, const char* label, const char* refusal, const char* current, char* name,
                       uint32_t capacity);

    void resizeEvent(QResizeEvent* event) override;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookInterface* m_Server;
    TRV_ConfigObj* m_Reports;
    Texts m_Texts;
    int m_Redraw = 0;
    TRV_ChartData m_Chart;
    TRV_HbkReportView m_View;
    QVBoxLayout* m_Layout;
    QVBoxLayout* m_Column;
    QLabel* m_ChartLabel;
    TRV_SqlTreeView* m_HostList;
    TRV_SqlCheckList m_HostChecks;
    QComboBox* m_ReportType;
    QComboBox* m_ChartType;
    QComboBox* m_ChartMode;
    QLineEdit* m_InputsLine;
    QLineEdit* m_LabelsLine;
    TRV_ToolButton* m_InputsButton;
    TRV_ToolButton* m_LabelsButton;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_CopyButton;
    TRV_ToolButton* m_PrintButton;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_Close;
};
