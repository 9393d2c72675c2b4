// The Exclude page of the advanced compression options: the directories
// the compression leaves out. Add and Edit always offer the chooser; an
// empty path is never added. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/zip/TRV_ZipOptionsTab.h"

class TRV_ZipOptionsTabE : public TRV_ExcludeOptionsTab<TRV_ZipOptionsTab> {
    Q_OBJECT

public:
    TRV_ZipOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
