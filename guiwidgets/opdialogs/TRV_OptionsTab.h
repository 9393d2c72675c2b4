// The base of every page of an operation's options dialog: the dialog loads
// a page from the operation's settings (FillTab), asks it whether its values
// may be accepted (Validate) and writes it back (UpdateOperation). Pages are
// Qt children of their dialog's page stack; GUI thread only.
#pragma once

#include <QWidget>

#include "core/TRV_Object.h"

class TRV_Operation;

class TRV_OptionsTab : public QWidget, public TRV_Object {
public:
    // The settings class the page's own FillTab/UpdateOperation take; the
    // per-operation page bases narrow it.
    using Operation = TRV_Operation;

    explicit TRV_OptionsTab(QWidget* parent);
    ~TRV_OptionsTab() override;

    // 1 when the page's values may be accepted; a page that refuses shows its
    // own message first.
    virtual int Validate();
    virtual int FillTab(TRV_Operation* operation) = 0;
    virtual int UpdateOperation(TRV_Operation* operation) = 0;
};
