// The "Change File Attributes" dialog: the Set, Reset, Date, Rules, Exclude
// and Advanced pages of an attribute operation, chosen by the tab bits
// 0x01, 0x02, 0x04, 0x10, 0x08 and 0x20. The accept button's caption and
// icon are the caller's. Keeps no pointer to the operation; the caller
// works on a copy it drops on cancel (the Rules page edits the copy's rule
// list). GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_AttrOperation;

class TRV_AttrDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_AttrDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                TRV_AttrOperation* operation, unsigned long flags, const char* acceptText, const char* acceptIcon);

    int FillDialog(TRV_AttrOperation* operation);
    int UpdateOperation(TRV_AttrOperation* operation);
};
