// The page base of the file synchronization options dialog: its pages
// implement the typed FillTab/UpdateOperation on TRV_SyncOperation; the
// typed Validate is the check a page may ask with the values the dialog
// shows (the Advanced page's confirmation of large copy buffers). GUI thread
// only.
#pragma once

#include "opdialogs/TRV_TypedOptionsTab.h"
#include "settings/TRV_SyncOperation.h"

class TRV_SyncOptionsTab : public TRV_TypedOptionsTab<TRV_SyncOperation> {
public:
    explicit TRV_SyncOptionsTab(QWidget* parent) : TRV_TypedOptionsTab<TRV_SyncOperation>(parent) {}

    using TRV_OptionsTab::Validate;
    virtual int Validate(TRV_SyncOperation*) { return 1; }
};
