// The tasks panel of the side bar (view mode 2, reached only from a stored
// arrangement): an empty list; nothing fills it and the side bar does not
// update it.
#pragma once

#include "sidebar/TRV_MultiViewTool.h"

class QTreeWidgetItem;
class TRV_MultiViewTasksView;

class TRV_MultiViewTasks : public TRV_MultiViewTool {
public:
    explicit TRV_MultiViewTasks(TRV_MultiView* view);
    int InitView() override;
    int ResetView() override;
    TRV_MultiViewTasksView* GetList() const { return m_List; }

private:
    TRV_MultiViewTasksView* m_List;
};
