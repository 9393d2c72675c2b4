// What the two selection dialogs of a report database analysis share (the
// disks and directories dialog TRV_SqlInputsDlg and the report labels
// dialog TRV_SqlLabelsDlg): a check list of the entries of an analysed
// report list whose check boxes set the entries' selected flags at once,
// Select All, Unselect All, Close, the popup menu, and the refusal to close
// while no entry is selected. The caller constructs the dialog over its
// list, calls FillDialog, exec() and reads the flags of the list; every
// change is already there, the result of exec() means nothing. Nothing
// given is owned. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>

#include "core/TRV_Object.h"

class QBoxLayout;
class QCloseEvent;
class QContextMenuEvent;
class QTreeWidgetItem;
class TRV_SqlReportListEx;
class TRV_SqlTreeView;
class TRV_ToolButton;

// The texts that tell the twins apart.
struct tagTRV_SQL_SELECTION_TEXTS {
    const char* Title;
    const char* Column;
    const char* Icon;
    const char* Message;
    const char* Select;
    const char* Unselect;
    const char* SelectAll;
    const char* UnselectAll;
};

class TRV_SqlSelectionDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_SqlSelectionDlg(const TRV_SqlSelectionDlg&) = delete;
    TRV_SqlSelectionDlg& operator=(const TRV_SqlSelectionDlg&) = delete;

    // One row per entry of the list, in list order. 1.
    int FillDialog();
    // 1 when the view has no rows or some entry is selected; else the
    // message, 0.
    int ValidateSelection();
    void ContextMenuEvent(QContextMenuEvent* event);

    TRV_SqlTreeView* GetView() const { return m_View; }
    const tagTRV_SQL_SELECTION_TEXTS& GetTexts() const { return m_Texts; }

public slots:
    // A double click: toggles the current row when it is selected.
    void RowClicked(QTreeWidgetItem* item, int column);
    // A click: toggles the clicked row when it is selected and the click
    // was in the check box column.
    void RowSelected(QTreeWidgetItem* item, int column);
    void SelectRows();
    void UnselectRows();
    void SelectAllRows();
    void UnselectAllRows();
    void CloseDialog();

protected:
    TRV_SqlSelectionDlg(QWidget* parent, TRV_SqlReportListEx* list, const tagTRV_SQL_SELECTION_TEXTS& texts);

    // One entry of the list: its id, the flag it holds, what the row shows.
    struct Entry {
        uint32_t Id;
        uint32_t* Selected;
        const char* Text;
        uint32_t Reports;
    };
    virtual std::vector<Entry> Entries() const = 0;
    virtual uint32_t* FindSelected(uint32_t id) const = 0;
    virtual uint32_t SelectedCount() const = 0;

    void closeEvent(QCloseEvent* event) override;

    TRV_SqlReportListEx* m_List;

private:
    std::function<int(uint32_t, int)> EntryFlag() const;
    void Toggle(QTreeWidgetItem* item);
    // Sets the flag of the rows (all, or the selected ones) and their check
    // boxes; ends at the first row without an entry.
    void SetRows(int selectedOnly, uint32_t selected);

    tagTRV_SQL_SELECTION_TEXTS m_Texts;
    QBoxLayout* m_Layout;
    QBoxLayout* m_Buttons;
    TRV_SqlTreeView* m_View;
    TRV_ToolButton* m_SelectAll;
    TRV_ToolButton* m_UnselectAll;
    TRV_ToolButton* m_Close;
};
