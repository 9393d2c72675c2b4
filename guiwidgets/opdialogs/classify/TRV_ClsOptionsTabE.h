// The Exclude page of the classification options dialog: the directories left out of the scan. GUI thread
// only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/classify/TRV_ClsOptionsTab.h"

class TRV_ClsOptionsTabE : public TRV_ExcludeOptionsTab<TRV_ClsOptionsTab> {
    Q_OBJECT

public:
    TRV_ClsOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
