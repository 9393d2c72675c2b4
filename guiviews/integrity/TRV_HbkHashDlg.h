// TRV_HbkHashDlg: the hash signatures window - one row per file of a hash
// signatures run (its full name and its signature as upper-case
// hexadecimal), the properties of one signature with the file's properties,
// the folder of a file in the file manager, and HTML, text and CSV reports
// of every signature or of the selected ones (the report's own exporter on
// its thread, saved as every report window saves: TRV_ReportWindow).
//
// The caller constructs the window over a finished hash run (its manager)
// or a loaded hash signatures report, calls UpdateDialog() and, when that
// gives 1, exec(); it destroys the window before the report. The window
// changes only the records' selected flags and the report's export-selected
// flag. GUI thread only; no timer, no thread of its own.
#pragma once

#include <cstdint>

#include <QString>

#include "dialogs/TRV_ReportWindow.h"

class QContextMenuEvent;
class QMenu;
class TRV_ConfigObj;
class TRV_FileVerbs;
class TRV_HashManager;
class TRV_HashReport;
class TRV_HashSigModel;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkHashView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HbkHashDlg : public TRV_ReportWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 580;
    static constexpr int kHeight = 302;

    // Over a finished run: its report, its signature type and the bytes it
    // read.
    TRV_HbkHashDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                   TRV_HashManager* manager);
    // Over a loaded report: the report's signature type and total space.
    TRV_HbkHashDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                   TRV_HashReport* report);
    ~TRV_HbkHashDlg() override;
    TRV_HbkHashDlg(const TRV_HbkHashDlg&) = delete;
    TRV_HbkHashDlg& operator=(const TRV_HbkHashDlg&) = delete;

    // The status line and the list. 1.
    int UpdateDialog();
    // Refills the list from the report; 0 (logged) when a record cannot be
    // read: the rows before it stay.
    int UpdateHashList();
    // 1 when a menu was shown (it is disabled while the report is empty).
    int ContextMenuEvent(QContextMenuEvent* event);
    // Marks the records of the selected rows (and unmarks the others). 1
    // when at least one row is selected.
    int CopySelection();
    // A save of the format (0 HTML, 1 text, 2 CSV) of all or of the
    // selected signatures. 1 when an export ran.
    int ExportFormat(uint32_t format, int selectedOnly);
    // The save dialog, the exporter and its progress dialog. 1 when an
    // export ran.
    int ExportReport(uint32_t format, const char* caption, const char* filter, const char* extension);
    // "<user dir>/Harbrook Hash Report <date-time>.<extension>".
    static QString DefaultReportName(const char* extension);

    TRV_HashReport* GetReport() const { return m_Report; }
    TRV_HbkHashView* GetView() const { return m_View; }
    TRV_HashSigModel* GetModel() const { return m_Model; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_StatusLabel* GetStatusLabel() const { return m_StatusLabel; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }
    uint32_t GetSignatureType() const { return m_SignatureType; }
    const QString& GetStatusText() const { return m_StatusText; }
    // The context menu last built (owned by the window until the next).
    QMenu* GetLastMenu() const { return m_LastMenu; }
    // Builds the context menu without showing it.
    QMenu* BuildContextMenu();

public slots:
    void ItemClicked(const QModelIndex& index);
    void SignatureProperties();
    void OpenFileLocation();
    void ExportHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML, 0); }
    void ExportTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT, 0); }
    void ExportCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV, 0); }
    void ExportSelectedHtmlReport() { ExportFormat(TRV_REPORT_FORMAT_HTML, 1); }
    void ExportSelectedTextReport() { ExportFormat(TRV_REPORT_FORMAT_TEXT, 1); }
    void ExportSelectedCsvReport() { ExportFormat(TRV_REPORT_FORMAT_CSV, 1); }

private:
    void CreateDialog();
    void CreateItemView();
    // The current row when it is selected, else -1.
    int SelectedCurrentRow() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HashReport* m_Report;
    uint32_t m_SignatureType;
    uint64_t m_TotalSpace;
    TRV_StatusLabel* m_StatusLabel = nullptr;
    TRV_HbkHashView* m_View = nullptr;
    TRV_HashSigModel* m_Model = nullptr;
    TRV_FileVerbs* m_Verbs = nullptr;
    TRV_ToolButton* m_SaveButton = nullptr;
    TRV_ToolButton* m_CloseButton = nullptr;
    QMenu* m_LastMenu = nullptr;
    QString m_StatusText;
};
