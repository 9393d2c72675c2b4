// The reports browser: the reports a server stores (its report index), one
// row per report of the listed types, filtered by type and by a text
// condition on one field, opened in the result window of their operation
// (in this program, or detached in a second one on a chosen screen), and
// the commands over a selection of reports: summaries, consolidated
// reports, a search, the comparison of two reports, disk space charts, top
// directories and files, the data export, labels, sending to another
// server, exports, archives, deletions and imports. Window and opening in
// TRV_ClientReportsDlg.cpp, the analysis commands in
// TRV_ClientReportsCommands.cpp, the commands that change or move stored
// reports in TRV_ClientReportsManage.cpp. Every long step runs on a report
// loader's thread behind a progress window.
//
// The caller constructs the window, shows it only when FillDialog returned
// 1 and destroys it after it closed. Everything but the index and the
// widgets is borrowed. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "containers/TRV_List.h"

class QAction;
class QComboBox;
class QContextMenuEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_HbkReportIndex;
class TRV_HbkReportInfo;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;
class TRV_ClientReportsView;
class TRV_ToolButton;

class TRV_ClientReportsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_ClientReportsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_HbkConfigUser* clientUserConfig, TRV_ConfigObj* params, const char* configName,
                         TRV_SearchRuleSet* ruleSet, TRV_HarbrookInterface* server, const char* serverName);
    ~TRV_ClientReportsDlg() override;
    TRV_ClientReportsDlg(const TRV_ClientReportsDlg&) = delete;
    TRV_ClientReportsDlg& operator=(const TRV_ClientReportsDlg&) = delete;

    // Puts a non-empty filter text in, fetches the index and fills the
    // list; 0 (reported) when the index cannot be fetched.
    int FillDialog(const char* filterText = nullptr);
    // Refills the list from the index held, through the three filters.
    int FillReportList();
    int LoadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report);
    // Starts the detached viewer of the selected report on a screen (-1:
    // where the system puts it). 1 when it started.
    int OpenReportDetached(int screen);
    int ShowContextMenu(QContextMenuEvent* event);

    // ---- the analysis commands (TRV_ClientReportsCommands.cpp)
    int SaveSummaryReport(uint32_t format);
    int SaveConsReport(uint32_t format);
    int ViewDiskUsageChart(uint32_t mode, TRV_SearchRuleList* rules, const char* name);
    int ShowTopDirs();
    int ViewTopFiles(TRV_SearchRuleList* rules, uint32_t mode);
    int CompareReportsSize(TRV_List<TRV_HbkReportInfo*>* reports);
    int CompareReportsCls(TRV_List<TRV_HbkReportInfo*>* reports);

    // ---- the management commands (TRV_ClientReportsManage.cpp)
    int ExportReports(uint32_t format);
    int DoArchiveReports(TRV_List<TRV_HbkReportInfo*>* reports, const char* directory);
    int DoDeleteReports(TRV_List<TRV_HbkReportInfo*>* reports);
    // A second connection, to the server that receives sent reports; the
    // caller owns it. 1 when connected and logged in.
    int ConnectTargetServer(TRV_HarbrookInterface** target);

    // The argument vector of the detached viewer of a report (without the
    // program), for a screen or -1.
    std::vector<std::string> BuildDetachedArguments(uint32_t reportId, int screen) const;

    // ---- access for the client and its tests
    TRV_HbkReportIndex* GetReportIndex() const { return m_Index.get(); }
    TRV_ClientReportsView* GetReportView() const { return m_View; }
    QComboBox* GetTypeBox() const { return m_TypeBox; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    QComboBox* GetOperatorBox() const { return m_OperatorBox; }
    QLineEdit* GetFilterText() const { return m_FilterText; }
    QLabel* GetReportsLabel() const { return m_ReportsLabel; }
    QLabel* GetDisplayedLabel() const { return m_DisplayedLabel; }
    TRV_ToolButton* GetButton(const char* caption) const;
    QMenu* GetAnalyzeMenu() const { return m_AnalyzeMenu; }
    QMenu* GetSaveMenu() const { return m_SaveMenu; }
    QMenu* GetExportMenu() const { return m_ExportMenu; }
    QMenu* GetDeleteMenu() const { return m_DeleteMenu; }
    // The context menu of the last right click, while it is shown.
    QMenu* GetContextMenu() const { return m_ContextMenu; }
    int GetLastLoadWithLoader() const { return m_LastLoadWithLoader; }
    // The number of screens the context menu counts (tests put a number in
    // place of the desktop's; 0 asks the desktop).
    void SetScreenCount(int count) { m_ScreenCount = count; }

public slots:
    void CommandTypeChanged(int index);
    void FilterModeChanged(int index);
    void FilterOperatorChanged(int index);
    void ItemClicked(QTreeWidgetItem* item, int column);
    void OpenReport();
    void OpenReportDetached();
    void OpenReportDetached(QAction* action);
    void SendReports();
    void ExportReports(QAction* action);
    void ImportReports();
    void SaveSummaryReportPdf();
    void SaveSummaryReportHtml();
    void SaveSummaryReportExcel();
    void SaveSummaryReportText();
    void SaveSummaryReportCsv();
    void SaveSummaryReportXml();
    void SaveConsReportPdf();
    void SaveConsReportHtml();
    void SaveConsReportExcel();
    void AnalyzeHosts();
    void AnalyzeUsers();
    void SearchFiles();
    void CompareReports();
    void ViewChartExtensions();
    void ViewChartAttributes();
    void ViewChartFileSize();
    void ViewChartFileTypes();
    void ViewChartFileUser();
    void ViewChartCreationYear();
    void ViewChartModificationYear();
    void ViewChartLastAccessYear();
    void ViewChartCreationWDay();
    void ViewChartModificationWDay();
    void ViewChartLastAccessWDay();
    void ViewChartCreationHour();
    void ViewChartModificationHour();
    void ViewChartLastAccessHour();
    void ViewSpaceByHostMenuTriggered(QAction* action);
    void TopFilesMenuTriggered(QAction* action);
    void ExportSizeData();
    void SetReportLabel();
    void ArchiveOldReports();
    void ArchiveAllReports();
    void DeleteOldReports();
    void DeleteAllReports();
    void FilterReports();
    void SelectFilter();
    void ResetFilter();
    void RefreshView();

private:
    void BuildFilterBar(QLayout* layout);
    void BuildButtonBar(QLayout* layout);
    QMenu* BuildChartMenu(QWidget* parent);
    QMenu* BuildTopFilesMenu(QWidget* parent);
    QMenu* BuildFormatMenu(QWidget* parent, const char* title);
    QMenu* BuildHostMenu(QWidget* parent);
    // The selection rule of the commands: the selected rows in view order
    // when the current row is selected (else the message, 0); rows of other
    // types than the accepted ones (none given: any) are skipped. A row
    // whose report is missing from the index ends it with the log line of
    // the method. The list points into the index.
    int GatherSelected(const char* method, const char* message, const uint32_t* types, uint32_t typeCount,
                       TRV_List<TRV_HbkReportInfo*>* reports);
    // Every row of the view, or the selected ones (selectedOnly).
    int GatherRows(const char* method, int selectedOnly, TRV_List<TRV_HbkReportInfo*>* reports);
    // The rows of the view whose reports a newer one supersedes.
    int GatherOldReports(const char* method, TRV_List<TRV_HbkReportInfo*>* reports);
    // 1 when any row is selected.
    int HasSelection() const;
    int NoDelete() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HbkConfigUser* m_ClientUserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SearchRuleSet* m_RuleSet;
    TRV_HarbrookInterface* m_Server;
    char m_ConfigName[260] = "harbrook";
    std::unique_ptr<TRV_HbkReportIndex> m_Index;
    int m_LastLoadWithLoader = -1;
    int m_ScreenCount = 0;

    QComboBox* m_TypeBox = nullptr;
    QComboBox* m_ModeBox = nullptr;
    QComboBox* m_OperatorBox = nullptr;
    QLineEdit* m_FilterText = nullptr;
    TRV_ClientReportsView* m_View = nullptr;
    QLabel* m_ReportsLabel = nullptr;
    QLabel* m_DisplayedLabel = nullptr;
    QMenu* m_AnalyzeMenu = nullptr;
    QMenu* m_SaveMenu = nullptr;
    QMenu* m_ExportMenu = nullptr;
    QMenu* m_DeleteMenu = nullptr;
    QMenu* m_ContextMenu = nullptr;
    std::vector<TRV_ToolButton*> m_Buttons;
};
