// TRV_ClsFilesDlg: the largest files of chosen groups or classes of a
// classification report, largest first, with their type icon, path,
// modification time, owner (when the reports carry owners), size and share
// of the listed space. The user opens a file or its folder, shows its
// properties, saves the list as a report, or copies the selected rows to
// the clipboard or into a table of the user's database. The list, the
// configuration and the icon factory are the caller's. GUI thread only.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "reports/TRV_ReportFormats.h"

class QContextMenuEvent;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ClsFileList;
class TRV_ClsFilesView;
class TRV_ConfigObj;
class TRV_FileVerbs;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PixmapFactory;
class TRV_ToolButton;
struct tagTRV_CLS_FILE;

class TRV_ClsFilesDlg : public QDialog {
    Q_OBJECT
public:
    TRV_ClsFilesDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                    TRV_PixmapFactory* factory, TRV_ClsFileList* list);
    ~TRV_ClsFilesDlg() override;

    int FillDialog();
    void FilesContextEvent(QContextMenuEvent* event);

    TRV_ClsFilesView* GetView() const { return m_View; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_ToolButton* GetExportButton() const { return m_Export; }
    TRV_ToolButton* GetCopyButton() const { return m_Copy; }
    TRV_ToolButton* GetMoveButton() const { return m_Move; }
    TRV_ToolButton* GetDeleteButton() const { return m_Delete; }
    // The clipboard text of the selected rows, in view order.
    QString BuildClipboardText() const;
    // Saves the whole list in the format to a file the user picks; 1 when
    // written.
    int SaveReportFile(uint32_t format);

public slots:
    void FileClicked(QTreeWidgetItem* item, int column);
    void OpenFileWith();
    void OpenFileLocation();
    void FileProperties();
    void CopyFiles() { DoCopyProcess(0, 0); }
    void MoveFiles() { DoCopyProcess(1, 0); }
    void CopyFilesGZip() { DoCopyProcess(0, 1); }
    void MoveFilesGZip() { DoCopyProcess(1, 1); }
    void DeleteFiles();
    void SaveReportPdf() { SaveReportFile(TRV_REPORT_FORMAT_PDF); }
    void SaveReportHtml() { SaveReportFile(TRV_REPORT_FORMAT_HTML); }
    void SaveReportText() { SaveReportFile(TRV_REPORT_FORMAT_TEXT); }
    void SaveReportCsv() { SaveReportFile(TRV_REPORT_FORMAT_CSV); }
    void SaveReportXls() { SaveReportFile(TRV_REPORT_FORMAT_XLSX); }
    void ExportToDatabase();
    void CopyToClipboard();

protected:
    int UpdateFileView();
    // Copies or moves the selected files, each packed into a ZIP archive
    // with compress; 1 when the copy ran.
    int DoCopyProcess(int move, int compress);
    // The selected rows' paths in view order; "Select one or more files to
    // <word>." when there is none. The flag is not used.
    int InitSelection(TRV_List<unsigned long>* list, const char* actionWord, int flag);
    // Takes the rows of the given paths (the files a move or delete took
    // away) out of the list and the view. 1.
    int RemoveSelectedItems(const std::vector<std::string>& gone);

private:
    // The path of the current row when it is selected, else empty.
    QString CurrentPath() const;
    int HasSelectedRow(const char* message);
    const tagTRV_CLS_FILE* RowFile(QTreeWidgetItem* item) const;
    double Share(const tagTRV_CLS_FILE* file) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ClsFileList* m_List;
    QVBoxLayout* m_Layout;
    TRV_ClsFilesView* m_View = nullptr;
    TRV_FileVerbs* m_Verbs = nullptr;
    TRV_PixmapFactory* m_Factory;
    TRV_ToolButton* m_Export = nullptr;
    TRV_ToolButton* m_Copy = nullptr;
    TRV_ToolButton* m_Move = nullptr;
    TRV_ToolButton* m_Delete = nullptr;
    TRV_ToolButton* m_Close = nullptr;
    int m_ReadOnly = 0;
    int m_Owners = 0;
};
