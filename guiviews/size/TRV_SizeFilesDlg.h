// "Top Files": the largest files of one disk space report (or one subtree,
// only those the window's file filter marked when asked), or across stored
// reports, optionally only those matching rules, largest first, with owner,
// size and share of the listed files; exports, the clipboard and opening a
// file's directory (TRV_SizeTopDlg). The list is built by the window's own
// TRV_SizeFileList; the icon factory and rules are the caller's. GUI thread
// only.
#pragma once

#include "reportdocs/TRV_SizeFileList.h"
#include "size/TRV_SizeTopDlg.h"

class TRV_HarbrookInterface;
class TRV_HbkReportInfo;
class TRV_HbkReportManager;
class TRV_PixmapFactory;
class TRV_SearchRuleList;
class TRV_SizeReport;
class TRV_SizeTree;
class TRV_ToolButton;
template <class T>
class TRV_List;

class TRV_SizeFilesDlg : public TRV_SizeTopDlg {
    Q_OBJECT
public:
    // subject: what the files are ("Images, Graphics and Picture Files"),
    // null or empty for the largest files of any kind.
    TRV_SizeFilesDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                     TRV_PixmapFactory* pixmaps, const char* subject);

    // Each stores its source and starts the list. 1.
    int Init(TRV_SizeReport* report, TRV_SizeTree* tree, int filtered, TRV_SearchRuleList* rules);
    int Init(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchRuleList* rules);
    int Init(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchRuleList* rules);

    int ContextEvent(QContextMenuEvent* event) override;
    TRV_SizeFileList* GetFileList() { return &m_Builder; }

    TRV_ToolButton* GetCopyButton() const { return m_Copy; }
    TRV_ToolButton* GetMoveButton() const { return m_Move; }
    TRV_ToolButton* GetDeleteButton() const { return m_Delete; }

public slots:
    void FileClicked();
    void OpenFileWith();
    void OpenFileLocation();
    void FileProperties();
    void ExportToDatabase();
    // The selected files copied or moved (plain or each packed into a ZIP
    // archive), deleted, or compared, on this computer. The list keeps its
    // rows: it is a ranking of the report, not of the disk.
    void CopyFiles() { DoCopyProcess(0, 0); }
    void MoveFiles() { DoCopyProcess(1, 0); }
    void CopyFilesGZip() { DoCopyProcess(0, 1); }
    void MoveFilesGZip() { DoCopyProcess(1, 1); }
    void DeleteFiles();
    void CompareFiles();
    void EnableActions(int enable) override;

protected:
    int StartBuilder(uint32_t count) override;
    TRV_SizeTopList* GetBuilder() override { return &m_Builder; }
    uint32_t GetItemCount() override { return m_Builder.GetFileCount(); }
    std::string DoneText(uint32_t count) override;
    int UpdateView() override;
    std::string ClipboardLine(QTreeWidgetItem* item) override;
    int BindExportRow(TRV_UserTableWriter* writer, QTreeWidgetItem* item) override;
    // The selected rows' paths in view order; "Select one or more files to
    // <word>." when there is none.
    int InitSelection(TRV_List<unsigned long>* list, const char* actionWord);
    int DoCopyProcess(int move, int compress);

private:
    TRV_PixmapFactory* m_Pixmaps;
    char m_Subject[260] = {};
    TRV_SizeReport* m_Report = nullptr;
    TRV_SizeTree* m_Tree = nullptr;
    TRV_HarbrookInterface* m_Remote = nullptr;
    TRV_HbkReportManager* m_Manager = nullptr;
    TRV_List<TRV_HbkReportInfo*>* m_Reports = nullptr;
    TRV_SearchRuleList* m_Rules = nullptr;
    int m_Filtered = 0;
    TRV_SizeFileList m_Builder;
    TRV_ToolButton* m_Copy = nullptr;
    TRV_ToolButton* m_Move = nullptr;
    TRV_ToolButton* m_Delete = nullptr;
};
