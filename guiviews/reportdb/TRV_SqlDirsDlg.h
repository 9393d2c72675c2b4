// "Top Directories by Disk Space Usage": the largest directories of the
// newest stored disk space report of every input of the selected hosts (a
// TRV_SqlDirList, largest first, up to a chosen maximum of 100 to 10000),
// narrowed by host, input and report label, and saved as a tab-separated
// text file. Reads the disk space reports the analyzer loaded
// (AnalyzeDirectories); no database work of its own. The report database
// window constructs it over its analyzer, calls FillDialog, exec() and
// destroys it before the analyzer. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "reportstore/TRV_SqlDirList.h"

class QComboBox;
class QContextMenuEvent;
class QLineEdit;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlAnalyzer;
class TRV_SqlReportHost;
class TRV_SqlReportListEx;
class TRV_SqlTreeView;
class TRV_ToolButton;
class TRV_WaitDlg;

class TRV_SqlDirsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SqlDirsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_SqlAnalyzer* analyzer);
    TRV_SqlDirsDlg(const TRV_SqlDirsDlg&) = delete;
    TRV_SqlDirsDlg& operator=(const TRV_SqlDirsDlg&) = delete;

    int FillDialog();
    int FillHostsView();
    int BuildDirList();
    int SetHostSelection(int selected, int all);
    void ContextMenuEvent(QContextMenuEvent* event);

    TRV_SqlDirList* GetDirList() { return &m_DirList; }
    TRV_SqlTreeView* GetDirView() const { return m_DirView; }
    TRV_SqlTreeView* GetHostsView() const { return m_HostsView; }
    QComboBox* GetMaxCountBox() const { return m_MaxCount; }
    QLineEdit* GetInputsLine() const { return m_InputsLine; }
    QLineEdit* GetLabelsLine() const { return m_LabelsLine; }
    // The wait window of the last build (null when none was shown); the
    // tests read it.
    int GetLastBuildWaited() const { return m_LastBuildWaited; }
    // The file name proposed for the export.
    static std::string ProposedFileName();

public slots:
    void MaxDirCountChanged(int index);
    void HostClicked(QTreeWidgetItem* item, int column);
    void HostSelected(QTreeWidgetItem* item, int column);
    void SelectHosts();
    void UnselectHosts();
    void SelectAllHosts();
    void UnselectAllHosts();
    void SelectInputs();
    void SelectLabels();
    void ExportReport();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TRV_SqlReportListEx* List() const;
    TRV_SqlReportHost* FindHost(QTreeWidgetItem* item) const;
    void ToggleHost(QTreeWidgetItem* item);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SqlAnalyzer* m_Analyzer;
    TRV_SqlDirList m_DirList;
    TRV_SqlTreeView* m_DirView;
    TRV_SqlTreeView* m_HostsView;
    TRV_ToolButton* m_Export;
    TRV_ToolButton* m_Close;
    QComboBox* m_MaxCount;
    QLineEdit* m_InputsLine;
    TRV_ToolButton* m_InputsButton;
    QLineEdit* m_LabelsLine;
    TRV_ToolButton* m_LabelsButton;
    QVBoxLayout* m_Layout;
    int m_LastBuildWaited = 0;
};
