// A synchronization in two passes: a preview scan plans the actions (and
// changes nothing), then a new manager in the reviewed process mode carries
// out the actions of that plan still selected. The plan travels through a
// private native report file, as a stored preview does, so what is carried
// out is exactly the plan that was shown or written as a report. Used by
// the utility's planned synchronization and by the desktop client's
// preview. Callers own the managers returned; any thread.
#pragma once

#include <memory>

class TRV_ActionCtrl;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SyncManager;
class TRV_SyncOperation;

class TRV_SyncPlan {
public:
    // A started preview scan of the operation under the command name (the
    // operation's process mode becomes the preview mode); null, reported,
    // when it cannot start.
    static std::unique_ptr<TRV_SyncManager> StartPreview(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                         TRV_ConfigObj* profile, TRV_SyncOperation* operation,
                                                         const char* name, TRV_ActionCtrl* actionCtrl);
    // A started manager carrying out the selected actions of the finished
    // planner's report for the operation (its process mode becomes the
    // reviewed mode); null, reported, when the plan cannot be handed over
    // or the run cannot start. Handing the plan over empties the planner's
    // report.
    static std::unique_ptr<TRV_SyncManager> StartReviewed(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                          TRV_ConfigObj* profile, TRV_SyncManager* planner,
                                                          TRV_SyncOperation* operation, const char* name,
                                                          TRV_ActionCtrl* actionCtrl);
};
