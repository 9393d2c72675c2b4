// The Exclude page of the compression preview options: the directories the
// preview leaves out. Its list has the selection colours of the lists and
// takes the page's width; Add and Edit always offer the chooser; an empty
// path is never added. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/zip/TRV_PZipOptionsTab.h"

class TRV_PZipOptionsTabE : public TRV_ExcludeOptionsTab<TRV_PZipOptionsTab> {
    Q_OBJECT

public:
    TRV_PZipOptionsTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
