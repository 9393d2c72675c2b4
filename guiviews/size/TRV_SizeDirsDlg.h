// "Top Directories": the directories that take the most disk space in one
// disk space report (or one subtree), or across stored reports, largest
// first, with their owner, file count, space and share of the analysed
// space; exports, the clipboard and opening a directory (TRV_SizeTopDlg).
// The list is built by the window's own TRV_SizeDirList. GUI thread only.
#pragma once

#include "reportdocs/TRV_SizeDirList.h"
#include "size/TRV_SizeTopDlg.h"

class TRV_HarbrookInterface;
class TRV_HbkReportInfo;
class TRV_HbkReportManager;
class TRV_SizeReport;
class TRV_SizeTree;
template <class T>
class TRV_List;

class TRV_SizeDirsDlg : public TRV_SizeTopDlg {
    Q_OBJECT
public:
    TRV_SizeDirsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    // Each stores its source and starts the list. 1.
    int Init(TRV_SizeReport* report, TRV_SizeTree* tree);
    int Init(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports);
    int Init(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports);

    int ContextEvent(QContextMenuEvent* event) override;
    TRV_SizeDirList* GetDirList() { return &m_Builder; }

public slots:
    void OpenInExplorer();
    void ViewProperties();
    void ExportToDatabase();

protected:
    int StartBuilder(uint32_t count) override;
    TRV_SizeTopList* GetBuilder() override { return &m_Builder; }
    uint32_t GetItemCount() override { return m_Builder.GetDirCount(); }
    std::string DoneText(uint32_t count) override;
    int UpdateView() override;
    std::string ClipboardLine(QTreeWidgetItem* item) override;
    int BindExportRow(TRV_UserTableWriter* writer, QTreeWidgetItem* item) override;

private:
    TRV_SizeReport* m_Report = nullptr;
    TRV_SizeTree* m_Tree = nullptr;
    TRV_HarbrookInterface* m_Remote = nullptr;
    TRV_HbkReportManager* m_Manager = nullptr;
    TRV_List<TRV_HbkReportInfo*>* m_Reports = nullptr;
    TRV_SizeDirList m_Builder;
};
