// The shell every options dialog of an operation shares: the page list on
// the left (icon and name), the page stack on the right, the button row
// below ("Ok", "Cancel" and the dialog's own controls at the left). A dialog
// is its table of pages: each row names the page flag, the page name, its
// icon and how the page is built; BuildPages builds the rows whose flag is
// set, in table order. The pages are Qt children of the page stack and go
// with the dialog; the page list keeps their names.
//
// Calling order of every caller: construct, FillDialog, exec(), and only
// when exec() returned Accepted the dialog's UpdateOperation. GUI thread
// only.
#pragma once

#include <QDialog>

#include <cstddef>
#include <cstdint>

#include "containers/TRV_List.h"

class QCheckBox;
class QHBoxLayout;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_Operation;
class TRV_OptionsTab;
class TRV_ToolButton;

// What a page is built with: its parent (the page stack), the
// configurations, the profile and the operation (borrowed).
struct TRV_OptionsPageArgs {
    QWidget* Parent = nullptr;
    TRV_HbkConfig* Config = nullptr;
    TRV_HbkConfigUser* UserConfig = nullptr;
    TRV_ConfigObj* Profile = nullptr;
    TRV_Operation* Operation = nullptr;
};

// One row of a dialog's page table.
struct TRV_OptionsPageDef {
    unsigned long Flag;
    const char* Name;
    const char* Icon;
    TRV_OptionsTab* (*Make)(const TRV_OptionsPageArgs& args);
};

class TRV_OptionsDlg : public QDialog {
    Q_OBJECT

public:
    // A modal dialog of the fixed size with an empty page list; it grows
    // where its pages, page list or button row need more room.
    TRV_OptionsDlg(QWidget* parent, const char* title, int width, int height);
    ~TRV_OptionsDlg() override;

    // Builds and adds the pages of the table whose flag is in the flags. 1.
    int BuildPages(const TRV_OptionsPageDef* table, size_t count, unsigned long flags,
                   const TRV_OptionsPageArgs& args);
    template <size_t N>
    int BuildPages(const TRV_OptionsPageDef (&table)[N], unsigned long flags, const TRV_OptionsPageArgs& args)
    {
        return BuildPages(table, N, flags, args);
    }

    // Adds the page to the stack, the list and the tab list; the first page
    // is selected. 1.
    int AddTab(TRV_OptionsTab* tab, const char* icon, const char* name);
    // The page of exactly this name; 0 (output untouched) when none.
    int GetTab(const char* name, TRV_OptionsTab** tab) const;

    // Every page's FillTab (or UpdateOperation) in page order; with
    // stopAtFailure the first page returning 0 ends the walk with 0.
    int FillPages(TRV_Operation* operation, int stopAtFailure = 0);
    int UpdatePages(TRV_Operation* operation, int stopAtFailure = 0);
    // Every page's Validate in page order; the first page refusing is shown
    // and 0 returned.
    int ValidatePages();

    int FillDialog(TRV_Operation* operation) { return FillPages(operation); }
    int UpdateOperation(TRV_Operation* operation) { return UpdatePages(operation); }

    // The accept button's face: "Save" or "Start" with a small icon.
    int SetOkButton(const char* text, const char* icon);
    // Puts a control of the dialog's own at the left of the button row.
    int AddButtonRowWidget(QWidget* widget);
    // The check box "Process and Show Files User Names" of the dialogs
    // whose operations can list owners, at the left of the button row.
    QCheckBox* AddUserNamesBox();
    QCheckBox* GetUserNamesBox() const { return m_UserNames; }

    // Fill and write-back of such a dialog: the check box from and into the
    // operation's "ProcessUserNames", then every page. 1.
    template <class Operation>
    int FillWithUserNames(Operation* operation)
    {
        SetUserNames(operation->GetProcessUserNames());
        return FillPages(operation);
    }
    template <class Operation>
    int UpdateWithUserNames(Operation* operation)
    {
        operation->SetProcessUserNames(GetUserNames());
        UpdatePages(operation);
        return 1;
    }

    QTreeWidget* GetTabList() const { return m_TabList; }
    QStackedWidget* GetPageStack() const { return m_Pages; }
    const TRV_List<TRV_OptionsTab*>* GetPageList() const { return &m_PageList; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    // The Ok button: accepts when every page validates.
    virtual void Accept();
    void TabSelected(QTreeWidgetItem* item, int column);

private:
    void FitToContents();
    void SetUserNames(int32_t checked);
    int32_t GetUserNames() const;

    int m_Width;
    int m_Height;
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_PageRow;
    QTreeWidget* m_TabList;
    QStackedWidget* m_Pages;
    TRV_List<TRV_OptionsTab*> m_PageList;
    QHBoxLayout* m_ButtonRow;
    int m_LeftControls = 0;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
    QCheckBox* m_UserNames = nullptr;
};
