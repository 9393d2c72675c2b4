// The process options dialog: the options of one file operation (a
// TRV_ProcessOptions record) on tabs "General", "Rules" (only with a rule
// list), "Performance" and "Error Handling", chosen by the tab bits 1, 2, 4
// and 8. "Ok" accepts without checks; the caller then calls GetData. The
// pages are children of the tab widget; the options and the rule list stay
// the caller's. GUI thread only.
#pragma once

#include <QDialog>

#include "containers/TRV_List.h"

class QTabWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ProcessOptions;
class TRV_ProcessOptionsTab;
class TRV_SearchRuleList;
class TRV_ToolButton;

class TRV_ProcessOptionsDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ProcessOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_ConfigObj* profile, TRV_SearchRuleList* rules, const char* title, unsigned long flags);
    ~TRV_ProcessOptionsDlg() override;

    // Every page's FillTab (GetData) in page order, results ignored. 1.
    int FillDialog(TRV_ProcessOptions* options);
    int GetData(TRV_ProcessOptions* options);

    QTabWidget* GetTabs() const { return m_Tabs; }
    const TRV_List<TRV_ProcessOptionsTab*>* GetPageList() const { return &m_PageList; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

private:
    void AddPage(TRV_ProcessOptionsTab* page, const char* icon, const char* name);

    QTabWidget* m_Tabs;
    TRV_List<TRV_ProcessOptionsTab*> m_PageList;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
};
