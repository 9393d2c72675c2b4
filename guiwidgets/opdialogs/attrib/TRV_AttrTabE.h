// The Exclude page of the change-file-attributes dialog: the directories whose
// files keep their attributes. GUI thread only.
#pragma once

#include "opdialogs/TRV_ExcludeOptionsTab.h"
#include "opdialogs/attrib/TRV_AttrTab.h"

class TRV_AttrTabE : public TRV_ExcludeOptionsTab<TRV_AttrTab> {
    Q_OBJECT

public:
    TRV_AttrTabE(QWidget* parent, TRV_HbkConfig* config);

public slots:
    void ExcludeDirClicked(QTreeWidgetItem* item, int column) override;
    void AddExcludeDir() override;
    void DeleteExcludeDir() override;
};
