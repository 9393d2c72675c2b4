/*
 * Builds the Actions page from the shared base, a compare action view and a header text.
 */
#include "opdialogs/compare/TRV_CmpOptionsTabA.h"

TRV_CmpOptionsTabA::TRV_CmpOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_CmpOperation* operation)
    : TRV_ChangeActionsTab(parent, config, userConfig, profile, operation)
{
    // The page is the view's Qt parent, which deletes it, and also the owner that receives its
    // context menu.
    Build(new TRV_CmpActionsView(this, this), kHeader);
}
