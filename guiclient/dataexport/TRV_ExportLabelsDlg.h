// "Select Report Labels": which report labels an export shows and in which
// order (each selected label is two columns: its file count and its
// space). Works in place on the caller's label list. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QPoint;
class QTreeWidgetItem;
class TRV_ExportLabels;
class TRV_ExportLabelsView;

class TRV_ExportLabelsDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ExportLabelsDlg(QWidget* parent, TRV_ExportLabels* labels);

    int FillDialog();
    int UpdateList();
    int SelectLabel(uint32_t labelId);
    int ShowContextMenu(const QPoint& position);
    // 1 when the dialog may close: no labels, or at least one selected
    // (else the message).
    int CheckSelection();

    TRV_ExportLabelsView* GetLabelsView() const { return m_View; }

public slots:
    void LabelClicked(QTreeWidgetItem* item, int column);
    void LabelSelected(QTreeWidgetItem* item, int column);
    void SelectLabels();
    void UnselectLabels();
    void SelectAllLabels();
    void UnselectAllLabels();
    void MoveLabelUp();
    void MoveLabelDown();
    void CloseDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Turns the item's label over (toggle) or sets it; the check box shows
    // the result. 0 when the item's id has no label.
    int SetSelected(QTreeWidgetItem* item, int toggle, int selected);
    int SetEvery(int onlySelected, int selected);
    void Move(int up);

    TRV_ExportLabels* m_Labels;
    TRV_ExportLabelsView* m_View;
};
