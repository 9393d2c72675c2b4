// The Exclude page of the file copy options dialog: the
// directories left out of the copy. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/sync/TRV_CopyOptionsTab.h"

class TRV_CopyOptionsTabE : public TRV_ExcludeOptionsTab<TRV_CopyOptionsTab> {
    Q_OBJECT

public:
    TRV_CopyOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
