// The dialog the compare and integrity actions share: one action that runs
// when its operation detected at least a given number of changes (enabled,
// trigger count, type, one value). The concrete dialogs give the title, the
// width and the table of types; TRV_ChangeActionDlgOf binds the dialog to
// the action class (every action of this kind has the same five fields).
// The action is borrowed and changes only in UpdateAction. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

// One type of the type list: its item (text, icon, code), the message when
// its value is missing (null: the type takes no value) and whether the
// value is a mail address.
struct TRV_ChangeActionType {
    TRV_ComboItem Item;
    const char* Missing;
    bool Mail;
};

// What the dialog reads from and writes into the action.
struct TRV_ChangeActionFields {
    int32_t Enable = 1;
    uint32_t Trigger = 1;
    uint32_t Type = 0;
    std::string Value;
};

class TRV_ChangeActionDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    // Loads the widgets from the action. 1.
    int FillDialog();
    // Stores the four fields, whatever the enabled states. 1.
    int UpdateAction();
    // 1 when the dialog may close; else the type's message is shown.
    int ValidateAction();
    // Trigger and type follow the check box; the value also the type (a
    // type without a value greys it out, keeping its text). 1.
    int UpdateControls();

    QCheckBox* GetEnableBox() const { return m_EnableBox; }
    QSpinBox* GetTriggerBox() const { return m_TriggerBox; }
    QComboBox* GetTypeBox() const { return m_TypeBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

    static constexpr int kMaxValueLength = 260;

public slots:
    void Accept();
    void EnableClicked();
    void ActionTypeChanged(int index);

protected:
    // The trigger count offers the range of the action's "ActionTrigger" row.
    TRV_ChangeActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, const char* title, int width, const TRV_ChangeActionType* types,
                        size_t typeCount, const TRV_SettingRange& triggerRange);

    virtual TRV_ChangeActionFields ReadAction() const = 0;
    virtual void WriteAction(const TRV_ChangeActionFields& fields) = 0;

private:
    const TRV_ChangeActionType* CurrentType() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    const TRV_ChangeActionType* m_Types;
    size_t m_TypeCount;
    QGridLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QCheckBox* m_EnableBox;
    QSpinBox* m_TriggerBox;
    QComboBox* m_TypeBox;
    QLineEdit* m_ValueEdit;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
    // The stored value as filled and as the (length-limited) field showed
    // it: kept whole when the field still shows it.
    std::string m_FilledValue;
    QString m_ShownValue;
};

// The dialog bound to an action class with the accessors GetEnable,
// GetActionTrigger, GetActionType, GetActionValue and their setters.
template <class Action>
class TRV_ChangeActionDlgOf : public TRV_ChangeActionDlg {
public:
    Action* GetAction() const { return m_Action; }

protected:
    TRV_ChangeActionDlgOf(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_ConfigObj* profile, Action* action, const char* title, int width,
                          const TRV_ChangeActionType* types, size_t typeCount)
        : TRV_ChangeActionDlg(parent, config, userConfig, profile, title, width, types, typeCount,
                              Action::RangeOf("ActionTrigger")),
          m_Action(action)
    {
    }

    TRV_ChangeActionFields ReadAction() const override
    {
        TRV_ChangeActionFields fields;
        fields.Enable = m_Action->GetEnable();
        fields.Trigger = m_Action->GetActionTrigger();
        fields.Type = m_Action->GetActionType();
        fields.Value = m_Action->GetActionValue();
        return fields;
    }
    void WriteAction(const TRV_ChangeActionFields& fields) override
    {
        m_Action->SetEnable(fields.Enable);
        m_Action->SetActionTrigger(fields.Trigger);
        m_Action->SetActionType(fields.Type);
        m_Action->SetActionValue(fields.Value.c_str());
    }

private:
    Action* m_Action;
};
