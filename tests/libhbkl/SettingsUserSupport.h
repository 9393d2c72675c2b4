// A user configuration for the settings tests whose files include
// TRV_Operation.h, which cannot include TRV_HbkConfigUser.h beside it.
#pragma once

#include <memory>

class TRV_HbkConfigUser;

namespace settings_test {

struct UserDeleter {
    void operator()(TRV_HbkConfigUser* user) const;
};
using UserPtr = std::unique_ptr<TRV_HbkConfigUser, UserDeleter>;

// A user configuration without a product, whose data directory is the one
// given.
UserPtr MakeUser(const char* dataDirectory);

}  // namespace settings_test
