// One destination row of the copy dialog: "Destination:", the path entry,
// "..." and a plus (first row) or minus button. The row asks its dialog to
// add or remove rows through its signals; the dialog reads and sets the
// entry. A Qt child of the dialog; GUI thread only.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class TRV_ToolButton;

class TRV_CopyDestDirCtrl : public QWidget {
    Q_OBJECT

public:
    TRV_CopyDestDirCtrl(QWidget* parent, int firstRow, int rowId);

    QLineEdit* GetEdit() const { return m_Edit; }
    TRV_ToolButton* GetBrowseButton() const { return m_BrowseButton; }
    TRV_ToolButton* GetRowButton() const { return m_RowButton; }
    int GetRowId() const { return m_RowId; }

signals:
    void AddDestControl();
    void DeleteDestControl(int rowId);

public slots:
    void BrowseDirectory();
    void AddDestDirectory();
    void DelDestDirectory();

private:
    int m_FirstRow;
    int m_RowId;
    QHBoxLayout* m_Layout;
    QLineEdit* m_Edit;
    TRV_ToolButton* m_BrowseButton;
    TRV_ToolButton* m_RowButton;
};
