// TRV_SizeTopDlg: what the "Top Directories" and "Top Files" windows share -
// a status heading, the list, a progress bar, the Export menu (HTML, PDF,
// Excel, text, CSV), the top-N choice (100, 200, 500, 1000), Close, and the
// 200 ms poll of the window's list builder (TRV_SizeTopList), which runs on
// its own thread; the rows are made once it has finished. Each window
// passes its row of texts (tagTRV_SIZE_TOP_FORM) and implements starting
// the builder, the rows and the clipboard lines.
//
// Callers construct the window, call its Init, run exec() and destroy it.
// The configurations and sources are borrowed; the builder is the window's.
// GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QContextMenuEvent;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TRV_UserTableWriter;
class TRV_ConfigObj;
class TRV_FileVerbs;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ProgressBar;
class TRV_SizeTopList;
class TRV_StatusLabel;
class TRV_ToolButton;

struct tagTRV_SIZE_TOP_FORM {
    const char* ClassName;    // log lines
    const char* Title;        // window title and first heading
    const char* Things;       // "Directories" / "Files" in the choice texts
    const char* ChoiceIcon;
    const char* WaitText;     // heading while the builder runs
    const char* EmptyText;    // heading when it found nothing
    const char* ReportName;   // default file name stem
    const char* SelectCopy;   // message: nothing selected to copy
    const char* Headers[6];   // null after the last column
    int Widths[6];
    int BarColumn;
};

class TRV_SizeTopDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SizeTopDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                   const tagTRV_SIZE_TOP_FORM& form);
    ~TRV_SizeTopDlg() override;

    // The context menu of the list (the list's own event comes here).
    virtual int ContextEvent(QContextMenuEvent* event) = 0;

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QTreeWidget* GetView() const { return m_View; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    // The list's file verbs; "CopyDetails" is the window's clipboard copy.
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_ToolButton* GetExportButton() const { return m_Export; }
    QComboBox* GetChoice() const { return m_Choice; }
    int IsUpdating() const { return m_TimerId > 0; }

    // The 82 x 14 share picture of the lists: a frame, a bar of up to 80
    // pixels, the percentage text.
    static QPixmap PaintShare(double percent);

public slots:
    void MaxChanged(int index);
    void SaveReportPdf();
    void SaveReportHtml();
    void SaveReportText();
    void SaveReportCsv();
    void SaveReportXls();
    void CopyToClipboard();

protected:
    // Starts the builder over the sources for the top N. 1 when it runs.
    virtual int StartBuilder(uint32_t count) = 0;
    virtual TRV_SizeTopList* GetBuilder() = 0;
    virtual uint32_t GetItemCount() = 0;
    // The heading once finished with items.
    virtual std::string DoneText(uint32_t count) = 0;
    // Fills the list from the finished builder.
    virtual int UpdateView() = 0;
    // One clipboard line of a row.
    virtual std::string ClipboardLine(QTreeWidgetItem* item) = 0;
    // Buttons enabled with Export and the choice.
    virtual void EnableActions(int enable);

    // Clears, starts the builder and the poll. 1, or 0 (logged).
    int StartUpdate();
    // Asks for the file and has the builder write it. 1 when written.
    int SaveReportFile(uint32_t format);
    // The current row when it is selected too.
    QTreeWidgetItem* SelectedCurrent() const;
    // The selected rows into a table the user names (the columns and their
    // names as TRV_UserTableWriter takes them), each row's values bound by
    // BindExportRow; noSelection when no current row is selected, then
    // doneFormat with the row count and the plural suffix.
    void ExportSelected(const char* columns, const char* names, uint16_t columnCount, const char* noSelection,
                        const char* doneFormat);
    virtual int BindExportRow(TRV_UserTableWriter* writer, QTreeWidgetItem* item) = 0;
    QHBoxLayout* GetButtonRow() const { return m_Buttons; }
    void timerEvent(QTimerEvent* event) override;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    tagTRV_SIZE_TOP_FORM m_Form;
    TRV_FileVerbs* m_Verbs = nullptr;

private:
    TRV_StatusLabel* m_Status;
    QTreeWidget* m_View;
    TRV_ProgressBar* m_Progress;
    TRV_ToolButton* m_Export;
    QMenu* m_ExportMenu;
    QComboBox* m_Choice;
    TRV_ToolButton* m_Close;
    QHBoxLayout* m_Buttons;
    int m_TimerId = -1;
};
