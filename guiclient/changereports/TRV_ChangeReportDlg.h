// What the two change report windows share (the changes between two
// classification reports, and between two disk space reports): the title
// line, the change list with its icons, the "Save" menu of five formats,
// the context menu, copying the chosen rows and the properties of one
// change. A derived window gives its rows, its report's save and its
// layout choices. Built, filled once (UpdateDialog) and run modally by
// its caller, which owns the change report. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QHBoxLayout;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

// One row of a change list.
struct tagTRV_CHANGE_LIST_ROW {
    const char* KindIcon;
    std::string Description;
    std::string Change;
    const char* PercentIcon;
    std::string Percent;
};

// The layout choices of one window.
struct tagTRV_CHANGE_WINDOW_STYLE {
    const char* ClassName;      // in the log lines
    int DescriptionWidth;       // column 1
    int Width;                  // initial and minimum size
    int Height;
};

class TRV_ChangeReportDlg : public QDialog {
    Q_OBJECT
public:
    ~TRV_ChangeReportDlg() override;
    TRV_ChangeReportDlg(const TRV_ChangeReportDlg&) = delete;
    TRV_ChangeReportDlg& operator=(const TRV_ChangeReportDlg&) = delete;

    // Fills the list (and the labels of a derived window). 1.
    int UpdateDialog();
    // Asks for the file and saves the report in the format (0 HTML, 1
    // text, 2 CSV, 5 XML, 6 PDF, 16 XLSX); 1 when saved.
    int SaveReport(uint32_t format);
    int ShowContextMenu(const QPoint& position);

    QTreeWidget* GetChangeView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }
    TRV_ToolButton* GetCloseButton() const { return m_Close; }
    QMenu* GetSaveMenu() const { return m_SaveMenu; }

public slots:
    void ChangeClicked(QTreeWidgetItem* item, int column);
    // A box with the texts of the current change.
    void ChangeProperties();
    // The chosen rows as tab-separated lines on the clipboard.
    void CopyToClipboard();
    void SaveHtmlReport();
    void SavePdfReport();
    void SaveExcelReport();
    void SaveTextReport();
    void SaveCsvReport();

protected:
    TRV_ChangeReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                        const char* title, const tagTRV_CHANGE_WINDOW_STYLE& style);
    // The view is made by the derived window (its own list class), then
    // the frame is built around it.
    void BuildWindow(QTreeWidget* view);
    virtual std::vector<tagTRV_CHANGE_LIST_ROW> BuildRows() const = 0;
    // The rows of a change list whose changes give their texts and icons.
    template <class List>
    static std::vector<tagTRV_CHANGE_LIST_ROW> RowsOf(const List* list)
    {
        std::vector<tagTRV_CHANGE_LIST_ROW> rows;
        for (auto* node = list->GetHead(); node; node = node->m_Next) {
            const auto* change = node->m_Item;
            char description[260] = "";
            char text[260] = "";
            char percent[260] = "";
            change->BuildDescription(description, sizeof(description));
            change->BuildChangeString(text, sizeof(text));
            change->BuildPercentString(percent, sizeof(percent));
            rows.push_back({change->GetChangeTypeIcon(), description, text, change->GetChangePercentIcon(), percent});
        }
        return rows;
    }
    virtual int SaveTo(uint32_t format, const char* fileName) = 0;
    // Labels a derived window puts between "Save" and "Close" (none here).
    virtual void AddLabels(QHBoxLayout* row);
    virtual void UpdateLabels();
    // The clipboard and properties entries of the context menu.
    virtual int HasRowEntries() const { return 0; }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;

private:
    tagTRV_CHANGE_WINDOW_STYLE m_Style;
    std::string m_Title;
    QVBoxLayout* m_Layout = nullptr;
    QHBoxLayout* m_Buttons = nullptr;
    TRV_StatusLabel* m_Status = nullptr;
    QTreeWidget* m_View = nullptr;
    TRV_ToolButton* m_Save = nullptr;
    TRV_ToolButton* m_Close = nullptr;
    QMenu* m_SaveMenu = nullptr;
};
