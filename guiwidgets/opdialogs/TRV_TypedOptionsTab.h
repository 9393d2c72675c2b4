// The per-operation page base of an options dialog: the dialog calls the
// generic FillTab/UpdateOperation, which hand the same pointer, narrowed to
// the dialog's settings class, to the typed pair every concrete page
// implements. TRV_DupOptionsTab, TRV_ClsOptionsTab, TRV_SearchOptionsTab and
// their sisters are this template over their settings class. GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsTab.h"

template <typename Op>
class TRV_TypedOptionsTab : public TRV_OptionsTab {
public:
    using Operation = Op;

    explicit TRV_TypedOptionsTab(QWidget* parent) : TRV_OptionsTab(parent) {}

    int FillTab(TRV_Operation* operation) final { return FillTab(static_cast<Op*>(operation)); }
    int UpdateOperation(TRV_Operation* operation) final { return UpdateOperation(static_cast<Op*>(operation)); }
    virtual int FillTab(Op* operation) = 0;
    virtual int UpdateOperation(Op* operation) = 0;
};
