// The rules of one file class of a classification plug-in: the rules widget
// on the class's rule list (rules change the list at once; the caller hands
// a working copy of the class and drops it on Cancel), and Ok, which needs
// at least one rule and then stores the match mode. The class and the
// configurations are borrowed. GUI thread only.
#pragma once

#include <QDialog>

class QVBoxLayout;
class TRV_ClsClass;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRules;
class TRV_ToolButton;

class TRV_ClsClassDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ClsClassDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                    TRV_ClsClass* cls);

    int FillDialog();

    TRV_HbkSearchRules* GetRulesWidget() const { return m_Rules; }
    TRV_ClsClass* GetClass() const { return m_Class; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }

    static constexpr const char* kNoRules = "Please, add one or more file classification rules.";

public slots:
    void Accept();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ClsClass* m_Class;
    TRV_HbkSearchRules* m_Rules;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
};
