// The Exclude page of any options dialog: the directories left out of the scan. GUI thread
// only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/TRV_OptionsTab.h"

class TRV_OptionsTabE : public TRV_ExcludeOptionsTab<TRV_OptionsTab> {
    Q_OBJECT

public:
    TRV_OptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
