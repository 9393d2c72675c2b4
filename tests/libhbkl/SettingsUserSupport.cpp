/*
 * Creates and deletes the user configuration here, where its class is complete, so callers need
 * only a forward declaration.
 */
#include "libhbkl/SettingsUserSupport.h"

#include "config/TRV_HbkConfigUser.h"

namespace settings_test {

void UserDeleter::operator()(TRV_HbkConfigUser* user) const
{
    delete user;
}

UserPtr MakeUser(const char* dataDirectory)
{
    UserPtr user(new TRV_HbkConfigUser(nullptr, nullptr));
    user->SetDataDirectory(dataDirectory);
    return user;
}

}  // namespace settings_test
