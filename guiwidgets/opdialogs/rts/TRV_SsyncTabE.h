// The Exclude page of the secure sync dialog: the directories the
// transfer leaves out. Add and Edit offer the directory chooser; a
// duplicate path is refused. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/rts/TRV_SsyncTab.h"

class TRV_SsyncTabE : public TRV_ExcludeOptionsTab<TRV_SsyncTab> {
    Q_OBJECT

public:
    TRV_SsyncTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
