#include "shell/TRV_ClientConfigCopy.h"

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

std::shared_ptr<TRV_ClientConfigCopy> TRV_ClientConfigCopy::Make(const TRV_HbkConfig* config,
                                                                 const TRV_HbkConfigUser* user, TRV_ConfigObj* params)
{
    auto copy = std::make_shared<TRV_ClientConfigCopy>(*config);
    copy->User = std::make_unique<TRV_HbkConfigUser>(&copy->Config, params);
    TRV_ConfigObj object("UserConfig", nullptr);
    if (!user->Serialize(&object, 0) || !copy->User->Deserialize(0, &object, 0xFFFFFFFFu)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot copy the user configuration for a result window");
        return nullptr;
    }
    // Kept in memory only, so not in the object: the server's database.
    copy->User->SetReportDatabase(user->GetReportDatabase());
    return copy;
}
