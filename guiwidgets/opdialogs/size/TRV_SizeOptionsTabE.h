// The Exclude page of the disk space analysis options dialog: the
// directories left out of the analysis. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/size/TRV_SizeOptionsTab.h"

class TRV_SizeOptionsTabE : public TRV_ExcludeOptionsTab<TRV_SizeOptionsTab> {
    Q_OBJECT

public:
    TRV_SizeOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
