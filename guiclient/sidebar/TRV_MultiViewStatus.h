// The process status panel of the side bar: the server's counts of commands,
// reports, jobs and tasks.
#pragma once

#include "sidebar/TRV_MultiViewTool.h"

class QTreeWidgetItem;
class TRV_StatusList;

class TRV_MultiViewStatus : public TRV_MultiViewTool {
public:
    explicit TRV_MultiViewStatus(TRV_MultiView* view);
    int InitView() override;
    int ResetView() override;
    int UpdateView(TRV_ConfigObj* serverStatus) override;
    virtual int ClearView();
    int AddStatusItem(const char* icon, const char* name, QTreeWidgetItem** item);
    TRV_StatusList* GetList() const { return m_List; }

private:
    TRV_StatusList* m_List;
};
