// The modal "Harbrook Options" dialog: a list of pages on the left, the
// chosen page on the right. The caller picks the pages with a bit mask,
// calls FillDialog, runs the dialog and, when it was accepted, UpdateConfig;
// then it stores or sends the configuration itself. The dialog owns the
// items of its tab list (page and a copy of its name), the widget tree owns
// the pages; the configuration objects stay the caller's. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkOptionsTab;
class TRV_ToolButton;

// Page bits of the tab flags.
constexpr uint32_t TRV_OPTIONS_TAB_GENERAL = 0x1;
constexpr uint32_t TRV_OPTIONS_TAB_SHORTCUTS = 0x2;
constexpr uint32_t TRV_OPTIONS_TAB_EMAIL = 0x4;
constexpr uint32_t TRV_OPTIONS_TAB_DATABASE = 0x8;
constexpr uint32_t TRV_OPTIONS_TAB_MISC = 0x10;
constexpr uint32_t TRV_OPTIONS_TAB_ADVANCED = 0x20;
constexpr uint32_t TRV_OPTIONS_TAB_SERVER = 0x40;
constexpr uint32_t TRV_OPTIONS_TAB_PROXY = 0x80;
constexpr uint32_t TRV_OPTIONS_TAB_REPORTS = 0x100;
constexpr uint32_t TRV_OPTIONS_TAB_RULES = 0x200;
constexpr uint32_t TRV_OPTIONS_TAB_EXCLUDE = 0x400;
constexpr uint32_t TRV_OPTIONS_TAB_USERS = 0x800;

class TRV_HbkOptionsDlg : public QDialog {
    Q_OBJECT

public:
    TRV_HbkOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      unsigned long tabFlags, unsigned long userId);
    ~TRV_HbkOptionsDlg() override;
    TRV_HbkOptionsDlg(const TRV_HbkOptionsDlg&) = delete;
    TRV_HbkOptionsDlg& operator=(const TRV_HbkOptionsDlg&) = delete;

    int FillDialog();
    int FillAllTabs();
    int UpdateConfig();
    // The page of exactly that name (case-sensitive); 0 when none.
    int GetTab(const char* name, TRV_HbkOptionsTab** tab) const;
    int AddTab(TRV_HbkOptionsTab* tab, const char* icon, const char* name);

    QTreeWidget* GetPageList() const { return m_PageList; }
    QStackedWidget* GetPageStack() const { return m_PageStack; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

public slots:
    void Accept();
    void TabSelected(QTreeWidgetItem* item, int column);

private:
    QVBoxLayout* m_Layout;
    QTreeWidget* m_PageList;
    QStackedWidget* m_PageStack;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_List<TRV_HbkOptionsTab*> m_Tabs;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Cancel;
};
