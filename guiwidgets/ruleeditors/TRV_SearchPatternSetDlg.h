// Edits one nested set of a meta-search pattern tree: its text patterns,
// the sets nested in it (each in a dialog of its own, to any depth) and its
// logic. The dialog works on a copy of the set; the set takes the copy's
// content and the logic only in UpdatePatternSet, after "Ok", so "Cancel"
// drops every change made here and in the nested dialogs. GUI thread only.
#pragma once

#include <QDialog>
#include <QTreeWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QContextMenuEvent;
class QLineEdit;
class QMenu;
class TRV_SearchPatternSet;
class TRV_SearchPatternSetDlg;

class TRV_SearchSetView : public QTreeWidget {
public:
    TRV_SearchSetView(QWidget* parent, TRV_SearchPatternSetDlg* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SearchPatternSetDlg* m_Owner;
};

class TRV_SearchPatternSetDlg : public QDialog {
    Q_OBJECT

public:
    TRV_SearchPatternSetDlg(QWidget* parent, TRV_SearchPatternSet* set);
    ~TRV_SearchPatternSetDlg() override;

    int FillDialog();
    // The set takes the edited content and the chosen logic. 0 when the
    // copy cannot be taken (the set is then unchanged).
    int UpdatePatternSet();
    int UpdatePatternsView();
    void ContextMenuEvent(QContextMenuEvent* event);
    QMenu* BuildContextMenu(QWidget* parent);
    int EditPattern(uint32_t id);
    int EditPatternSet(uint32_t id);

    TRV_SearchSetView* GetView() const { return m_View; }
    QComboBox* GetLogicBox() const { return m_LogicBox; }
    TRV_SearchPatternSet* GetEditedSet() const { return m_Work.get(); }

public slots:
    void PatternClicked(QTreeWidgetItem* item, int column);
    void AddPattern();
    void AddPatternSet();
    void EditPattern();
    void DeletePattern();
    void DeleteAllPatterns();
    void Accept();

private:
    void CreatePatternsView();

    TRV_SearchPatternSet* m_Set;
    std::unique_ptr<TRV_SearchPatternSet> m_Work;
    QLineEdit* m_Name;
    TRV_SearchSetView* m_View = nullptr;
    QComboBox* m_LogicBox;
};
