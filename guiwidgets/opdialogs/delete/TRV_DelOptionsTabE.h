// The Exclude page of the file delete options: the directories the delete
// leaves alone. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/delete/TRV_DelOptionsTab.h"

class TRV_DelOptionsTabE : public TRV_ExcludeOptionsTab<TRV_DelOptionsTab> {
    Q_OBJECT

public:
    TRV_DelOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
