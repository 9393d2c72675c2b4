// The Exclude page of the file synchronization options dialog: the
// directories left out of the synchronization. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/sync/TRV_SyncOptionsTab.h"

class TRV_SyncOptionsTabE : public TRV_ExcludeOptionsTab<TRV_SyncOptionsTab> {
    Q_OBJECT

public:
    TRV_SyncOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
