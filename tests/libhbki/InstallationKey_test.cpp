// The installation key file every case of this executable that stores a
// secret relies on, made once for the process (see InstallationKeyEnv).
#include "support/InstallationKeyEnv.h"

REGISTER_INSTALLATION_KEY_ENV();
