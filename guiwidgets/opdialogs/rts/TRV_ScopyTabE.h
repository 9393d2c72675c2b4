// The Exclude page of the secure copy dialog: the directories the
// transfer leaves out. Add and Edit offer the directory chooser; a
// duplicate path is refused. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/rts/TRV_ScopyTab.h"

class TRV_ScopyTabE : public TRV_ExcludeOptionsTab<TRV_ScopyTab> {
    Q_OBJECT

public:
    TRV_ScopyTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
