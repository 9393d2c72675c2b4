// The Exclude page of the duplicates search options dialog: the directories left out of the scan. GUI thread
// only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/dup/TRV_DupOptionsTab.h"

class TRV_DupOptionsTabE : public TRV_ExcludeOptionsTab<TRV_DupOptionsTab> {
    Q_OBJECT

public:
    TRV_DupOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
