// The Actions page of the integrity monitoring options (TRV_ChangeActionsTab
// over the integrity monitoring actions). Works on the operation given to the
// constructor (not owned). GUI thread only.
#pragma once

#include "opdialogs/integrity/TRV_FimActionDlg.h"
#include "opdialogs/integrity/TRV_FimActionsView.h"
#include "opdialogs/integrity/TRV_FimOptionsTab.h"
#include "opdialogs/TRV_ChangeActionsTab.h"
#include "settings/actions/TRV_FimActionList.h"

class TRV_FimOptionsTabA
    : public TRV_ChangeActionsTab<TRV_FimOptionsTab, TRV_FimAction, TRV_FimActionList, TRV_FimActionDlg,
                                  TRV_FimActionsView> {
    Q_OBJECT

public:
    TRV_FimOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_FimOperation* operation);

    static constexpr const char* kHeader = "File Integrity Monitoring Actions";
};
