// The "Secure File Copy" dialog: the options of a secure copy command in
// pages chosen by the tab flags (General 1, Advanced 2, Rules 8,
// Exclude 4, Options 16; built in that order). The accept
// button's caption and icon are the caller's; it accepts when every page
// validates. Rules edited on the Rules page are in the operation's rule
// list at once; the caller drops the operation when the dialog is
// cancelled. GUI thread only.
#pragma once

#include <cstdint>

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_ScopyOperation;
class TRV_ScopyTab;

class TRV_ScopyDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_ScopyDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                TRV_ScopyOperation* operation, uint32_t flags, const char* acceptText, const char* acceptIcon);

    // Every page's FillTab in page order, whatever the pages return. 1.
    int FillDialog(TRV_ScopyOperation* operation);
    // Every page's UpdateOperation in page order; 1 when every page
    // returned 1 (a page that refuses writes none of its fields).
    int UpdateOperation(TRV_ScopyOperation* operation);

    using TRV_OptionsDlg::GetTab;
    // The page of exactly this name; 0 (output untouched) when none.
    int GetTab(const char* name, TRV_ScopyTab** tab) const;
    int Validate() { return ValidatePages(); }
};
