// The Actions page of the directory compare options (TRV_ChangeActionsTab
// over the directory compare actions). Works on the operation given to the
// constructor (not owned). GUI thread only.
#pragma once

#include "opdialogs/compare/TRV_CmpActionDlg.h"
#include "opdialogs/compare/TRV_CmpActionsView.h"
#include "opdialogs/compare/TRV_CmpOptionsTab.h"
#include "opdialogs/TRV_ChangeActionsTab.h"
#include "settings/actions/TRV_CmpActionList.h"

class TRV_CmpOptionsTabA
    : public TRV_ChangeActionsTab<TRV_CmpOptionsTab, TRV_CmpAction, TRV_CmpActionList, TRV_CmpActionDlg,
                                  TRV_CmpActionsView> {
    Q_OBJECT

public:
    TRV_CmpOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_CmpOperation* operation);

    static constexpr const char* kHeader = "Compare Directories Actions";
};
