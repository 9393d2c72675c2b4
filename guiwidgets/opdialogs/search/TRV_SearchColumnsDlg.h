// "Select Search Results Columns": the ten result columns of the file search
// results window as check rows, one bit of the column mask each. The window
// hands the mask to FillDialog and reads the choice after OK. GUI thread
// only.
#pragma once

#include <QDialog>

#include <cstdint>

class QTreeWidgetItem;
class TRV_FlagList;
class TRV_ToolButton;

class TRV_SearchColumnsDlg : public QDialog {
    Q_OBJECT

public:
    explicit TRV_SearchColumnsDlg(QWidget* parent);

    int FillDialog(uint32_t columns);
    int GetSelectedColumns(uint32_t* columns) const;

    TRV_FlagList* GetList() const { return m_List; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }

public slots:
    void ColumnClicked(QTreeWidgetItem* item, int column);
    void SelectAllColumns();
    void UnselectAllColumns();

protected:
    int AddColumn(const char* caption, uint32_t bit, uint32_t columns);
    uint32_t GetSelectedColumns() const;

private:
    void CheckAll(bool checked);

    TRV_FlagList* m_List;
    TRV_ToolButton* m_SelectAllButton;
    TRV_ToolButton* m_UnselectAllButton;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
};
