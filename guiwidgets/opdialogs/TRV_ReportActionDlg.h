// "Save ... Report": one report action of an analysis - save the report in
// a format to a directory or database, or send it by e-mail - with its
// title, label, destination and the rules that select what it covers. It
// edits a copy of the caller's action and copies it back only in
// UpdateAction, so Cancel leaves the caller's action, rules included, as it
// was. The configurations are borrowed. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

#include "opdialogs/TRV_OpDlgSupport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ReportAction;
class TRV_ToolButton;

class TRV_ReportActionDlg : public QDialog {
    Q_OBJECT

public:
    // kind: the command type whose report it is (it names the dialog);
    // edit 0 labels the accept button "Add", else "Save".
    TRV_ReportActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                        int kind, int edit);
    ~TRV_ReportActionDlg() override;

    int FillDialog(const TRV_ReportAction* action);
    int UpdateAction(TRV_ReportAction* action);
    int AddFormat(uint32_t format, const char* icon, const char* text);
    int RemoveFormat(uint32_t format);

    QComboBox* GetTypeBox() const { return m_TypeBox; }
    QComboBox* GetFormatBox() const { return m_FormatBox; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    QLineEdit* GetTitleEdit() const { return m_TitleEdit; }
    QLineEdit* GetLabelEdit() const { return m_LabelEdit; }
    QLineEdit* GetDestinationEdit() const { return m_DestEdit; }
    QLabel* GetDestinationLabel() const { return m_DestLabel; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ReportAction* GetWorkingAction() const { return m_Action.get(); }

public slots:
    void Accept();
    void TypeChanged(int index);
    void FormatChanged(int index);
    void ModeChanged(int index);
    void EditRules();

private:
    int IsDatabaseFormat() const;
    // 1 when a server's task would refuse the destination: a save that
    // leads out of the server's report directory.
    int IsConfinedOutside() const;
    void ApplyDestinationState();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    int m_Kind;
    std::unique_ptr<TRV_ReportAction> m_Action;
    QComboBox* m_TypeBox;
    QComboBox* m_FormatBox;
    QComboBox* m_ModeBox;
    QLineEdit* m_TitleEdit;
    QLineEdit* m_LabelEdit;
    QLabel* m_DestLabel;
    QLineEdit* m_DestEdit;
    TRV_ToolButton* m_RulesButton;
    TRV_ToolButton* m_AcceptButton;
    TRV_ToolButton* m_CancelButton;
    TRV_CodeCombo m_Format;
    TRV_CodeCombo m_Mode;
};
