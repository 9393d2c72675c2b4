// The rule list dialog: edits a file-matching rule list as a column of rule
// rows, one per rule. The first row adds rows, every later row can delete
// itself; OK checks every row. The caller's list changes only in
// UpdateSearchRules, called after the dialog was accepted. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleControlEx;
class TRV_SearchRuleList;
class TRV_ToolButton;

class TRV_SearchRulesDialog : public QDialog {
    Q_OBJECT

public:
    // showLogic: offer the five-way logic choice of the list.
    TRV_SearchRulesDialog(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title,
                          int showLogic);

    // Shows the list's rules in the rows; 0 when a rule cannot be shown.
    int FillDialog(TRV_SearchRuleList* list);
    // Rebuilds the list from the rows. The rules are made in a new list
    // first, so a failure leaves the caller's list as it was.
    int UpdateSearchRules(TRV_SearchRuleList* list);

    TRV_SearchRuleControlEx* DoAddRuleControl();

    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    TRV_SearchRuleControlEx* GetRow(int index) const { return m_Rows[static_cast<size_t>(index)]; }
    QComboBox* GetLogicBox() const { return m_LogicBox; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }

public slots:
    void AddRuleControl();
    void DeleteRuleControl(int RuleId);
    void Accept();
    void DoDeleteRuleControl();

protected:
    // The frame of the rule rows dialogs: icon, title, the two lines; the
    // caller adds its button row and the first row. The rows offer the
    // kinds of the kind mode; the dialog is at least width pixels wide.
    TRV_SearchRulesDialog(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title,
                          uint32_t kindMode, int width, const char* icon);

    int Validate();
    int UpdateGeometry();
    // Ends the button row with "Cancel", adds it and the first rule row, and
    // gives "Cancel" the focus.
    void FinishButtonRow(QHBoxLayout* buttons);

    // The dialog's layout; the logic box (its item data the list logic),
    // null when not shown; the accepting button; the configurations.
    QVBoxLayout* m_Layout;
    QComboBox* m_LogicBox = nullptr;
    TRV_ToolButton* m_OkButton = nullptr;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;

private:
    uint32_t m_KindMode;
    int m_Width;
    std::vector<TRV_SearchRuleControlEx*> m_Rows;
    uint32_t m_NextId = 0;
    // Rows waiting to be deleted once their button's signal has returned.
    std::vector<int> m_PendingDeletes;
};
