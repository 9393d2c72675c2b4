// TRV_ClsFilesDlg: the largest files of chosen groups or classes of a
// classification report, largest first, with their type icon, path,
// modification time, owner (when the reports carry owners), size and share
// of the listed space. The user opens a file or its folder, shows its
// properties, saves the list as a report, or copies the selected rows to
// the clipboard or into a table of the user's database. The list, the
// configuration and the icon factory are the caller's. GUI thread only.
#pragma once

#include <QDialog>

class QContextMenuEvent;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ClsFileList;
class TRV_ClsFilesView;
class TRV_ConfigObj;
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
    TRV_ToolButton* GetExportButton() const { return m_Export; }
    // The clipboard text of the selected rows, in view order.
    QString BuildClipboardText() const;
    // Saves the whole list in the format to a file the user picks; 1 when
    // written.
    int SaveReportFile(unsigned long format, const char* extension);

public slots:
    void FileClicked(QTreeWidgetItem* item, int column);
    void OpenFileWith();
    void OpenFileLocation();
    void FileProperties();
    void SaveReportPdf() { SaveReportFile(6, "pdf"); }
    void SaveReportHtml() { SaveReportFile(0, "html"); }
    void SaveReportText() { SaveReportFile(1, "txt"); }
    void SaveReportCsv() { SaveReportFile(2, "csv"); }
    void SaveReportXls() { SaveReportFile(16, "xlsx"); }
    void ExportToDatabase();
    void CopyToClipboard();

protected:
    int UpdateFileView();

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
    TRV_PixmapFactory* m_Factory;
    TRV_ToolButton* m_Export = nullptr;
    TRV_ToolButton* m_Close = nullptr;
    int m_Owners = 0;
};
