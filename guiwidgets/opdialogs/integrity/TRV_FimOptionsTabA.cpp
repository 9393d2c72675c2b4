/*
 * Gives the shared actions page its integrity monitoring view and header.
 */
#include "opdialogs/integrity/TRV_FimOptionsTabA.h"

TRV_FimOptionsTabA::TRV_FimOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_FimOperation* operation)
    : TRV_ChangeActionsTab(parent, config, userConfig, profile, operation)
{
    // The page is passed twice, as the Qt parent that deletes the view and as the owner that
    // receives its context menu.
    Build(new TRV_FimActionsView(this, this), kHeader);
}
