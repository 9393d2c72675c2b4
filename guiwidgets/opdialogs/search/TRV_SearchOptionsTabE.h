// The Exclude page of the file search options dialog: the directories left out of the scan. GUI thread
// only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/search/TRV_SearchOptionsTab.h"

class TRV_SearchOptionsTabE : public TRV_ExcludeOptionsTab<TRV_SearchOptionsTab> {
    Q_OBJECT

public:
    TRV_SearchOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
