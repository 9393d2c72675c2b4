// "Report Database": every report stored in the report database (newest
// first), filtered by report type and a search text, opened in the result
// window of its operation (TRV_ResultWindowOpener), deleted, imported from
// and exported to native report files, backed up into and restored from a
// directory, and the start of the four analyses of the stored reports
// (users, hosts, history charts, top directories), each ending in its own
// window. All database work runs on the workers of the report store
// (TRV_SqlReporter, TRV_SqlAnalyzer, the engines' reporters) followed by a
// progress dialog; filtering and searching work on the list in memory.
//
// The client connects the SQL manager, constructs the window with it, runs
// it only when FillDialog returned 1, destroys it and then the manager; the
// window never connects or disconnects, and owns only its report list.
// GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <QDialog>

#include "reportdb/TRV_SqlReportList.h"
#include "reports/TRV_ReportKinds.h"

class QBoxLayout;
class QComboBox;
class QContextMenuEvent;
class QLineEdit;
class QMenu;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_ProgressObj;
class TRV_SearchRuleSet;
class TRV_SqlManager;
class TRV_SqlReporter;
class TRV_SqlTreeView;
class TRV_ToolButton;

// Report types of the stored reports (the rows of reports/TRV_ReportKinds.h).
constexpr uint32_t TRV_SQL_REPORT_DUP = TRV_REPORT_TYPE_DUPLICATES;
constexpr uint32_t TRV_SQL_REPORT_SIZE = TRV_REPORT_TYPE_DISK_SPACE;
constexpr uint32_t TRV_SQL_REPORT_CLS = TRV_REPORT_TYPE_CLASSIFICATION;
constexpr uint32_t TRV_SQL_REPORT_MON = TRV_REPORT_TYPE_CHANGE_MONITOR;
constexpr uint32_t TRV_SQL_REPORT_SEARCH = TRV_REPORT_TYPE_SEARCH;
constexpr uint32_t TRV_SQL_REPORT_FIM = TRV_REPORT_TYPE_INTEGRITY;
constexpr uint32_t TRV_SQL_REPORT_CMP = TRV_REPORT_TYPE_COMPARE;
// Reports with more files than this load behind a progress dialog.
constexpr uint32_t TRV_SQL_REPORT_QUICK_LOAD = 50000;

class TRV_SqlReportsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SqlReportsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_SearchRuleSet* ruleSet, TRV_SqlManager* manager, int detached);
    ~TRV_SqlReportsDlg() override;
    TRV_SqlReportsDlg(const TRV_SqlReportsDlg&) = delete;
    TRV_SqlReportsDlg& operator=(const TRV_SqlReportsDlg&) = delete;

    // Loads the report list (all types and statuses, newest first); 0 when
    // the load fails.
    int FillDialog();
    int ContextMenuEvent(QContextMenuEvent* event);
    static const char* GetReportIcon(unsigned long type);
    int UpdateReportView();

    TRV_SqlReportList* GetReportList() { return &m_ReportList; }
    TRV_SqlTreeView* GetReportView() const { return m_ReportView; }
    QComboBox* GetSearchField() const { return m_SearchField; }
    QLineEdit* GetSearchText() const { return m_SearchText; }
    QComboBox* GetTypeFilter() const { return m_TypeFilter; }
    QMenu* GetAnalyzeMenu() const { return m_AnalyzeMenu; }
    TRV_ToolButton* GetButton(int index) const { return m_Buttons[index]; }
    // How the last report was waited for: 1 behind a progress dialog, 0 by
    // polling, -1 none yet.
    int GetLastLoadWithDialog() const { return m_LastLoadWithDialog; }

public slots:
    void ReportFilterChanged(int index);
    void ItemClicked(QTreeWidgetItem* item, int column);
    void OpenReport();
    void ExportReports();
    void ImportReports();
    void BackupDatabase();
    void RestoreDatabase();
    void DeleteReports();
    void SearchReports();
    void ViewUsers();
    void ViewHosts();
    void ViewHistory();
    void ViewDirectories();
    void RefreshView();

protected:
    int FillCommandTypes();
    int AddSearchControls();
    int CreateReportView();
    // Waits for a reporter that loads a stored report; 1 when it completed.
    int LoadReport(TRV_SqlReportInfo* info, TRV_ProgressObj* reporter);
    int LoadDupReport(TRV_SqlReportInfo* info);
    int LoadSizeReport(TRV_SqlReportInfo* info);
    int LoadClsReport(TRV_SqlReportInfo* info);
    int LoadMonReport(TRV_SqlReportInfo* info);
    int LoadSearchReport(TRV_SqlReportInfo* info);
    int LoadFimReport(TRV_SqlReportInfo* info);
    int LoadCmpReport(TRV_SqlReportInfo* info);

private:
    // Loads the stored report into a report object of its engine and shows
    // it (show(report)) when the load completed.
    template <typename Report, typename Reporter, typename Show>
    int LoadStored(TRV_SqlReportInfo* info, Show show);
    // The result window of a report type (TRV_ResultWindowOpener).
    void ShowStored(uint32_t reportType, TRV_HbkReport* report);
    // One database job: starts it (start returns 1) and follows it in a
    // progress dialog the user closes; *status gets the job's final status.
    // 0 when it did not start.
    template <typename Start>
    int RunDatabaseJob(Start start, uint32_t* status = nullptr);
    // The ids of the selected rows in view order; empty (and the message
    // shown) unless the current row is selected.
    std::vector<uint32_t> SelectedIds(const char* message);
    // The directory the file dialogs open in.
    QString StartDirectory() const;
    // A directory asked for and normalised; empty when cancelled.
    std::string AskDirectory(const char* caption);
    // The report files of a directory; 0 (reported) when it cannot be read.
    int ListReportFiles(const std::string& directory, std::vector<std::string>* files);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SearchRuleSet* m_RuleSet;
    TRV_SqlManager* m_SqlManager;
    int m_Detached;
    TRV_SqlReportList m_ReportList;
    QComboBox* m_SearchField;
    QLineEdit* m_SearchText;
    QComboBox* m_TypeFilter;
    TRV_SqlTreeView* m_ReportView;
    // Add, Open, Delete, Analyze, Backup, Restore, Close.
    TRV_ToolButton* m_Buttons[7];
    QMenu* m_AnalyzeMenu;
    QBoxLayout* m_MainLayout;
    QBoxLayout* m_SearchLayout;
    QBoxLayout* m_ButtonLayout;
    int m_LastLoadWithDialog = -1;
};
