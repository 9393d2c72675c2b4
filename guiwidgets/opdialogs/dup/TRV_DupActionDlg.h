// The "Duplicate Files Removal Action" dialog: which file of a duplicate
// set is the original, what is done with the others and, expanded by
// "More Options ...", which sets the action applies to. Edits one
// TRV_DupAction of the caller's list (not owned); its fields change only in
// UpdateAction, the selection rules at once (as the rules editor does).
// GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_DupAction;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRules;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_DupActionDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_DupActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                     TRV_DupAction* action);

    int FillDialog();
    int UpdateAction();

    QComboBox* GetOriginalBox() const { return m_OriginalBox; }
    QLineEdit* GetLocationEdit() const { return m_LocationEdit; }
    TRV_ToolButton* GetLocationButton() const { return m_LocationButton; }
    QComboBox* GetActionBox() const { return m_ActionBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    TRV_ToolButton* GetValueButton() const { return m_ValueButton; }
    TRV_HbkSearchRules* GetRulesWidget() const { return m_Rules; }
    QComboBox* GetMatchBox() const { return m_MatchBox; }
    TRV_ToolButton* GetMoreButton() const { return m_MoreButton; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    int IsExpanded() const { return m_Expanded; }

    static constexpr const char* kNoLocationMessage = "The original files location is empty.";
    static constexpr const char* kNoDestinationMessage = "The destination directory to move duplicates to is empty.";

public slots:
    void Accept();
    void AdvancedOptions();
    void OriginalModeChanged(int index);
    void ActionTypeChanged(int index);
    void BrowseOriginalLocation();
    void BrowseActionValue();

private:
    int NeedsDestination() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_DupAction* m_Action;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QLabel* m_OriginalLabel;
    QComboBox* m_OriginalBox;
    QLineEdit* m_LocationEdit;
    TRV_ToolButton* m_LocationButton;
    QLabel* m_ActionLabel;
    QComboBox* m_ActionBox;
    QLineEdit* m_ValueEdit;
    TRV_ToolButton* m_ValueButton;
    QFrame* m_UpperLine;
    TRV_HbkSearchRules* m_Rules;
    QComboBox* m_MatchBox;
    TRV_ToolButton* m_MoreButton;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
    TRV_CodeCombo m_ActionType;
    int m_Expanded = 0;
};
