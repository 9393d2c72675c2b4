// The installation key file every case of this executable that stores a
// secret relies on, made once for the process (see InstallationKeyEnv).
#include "support/InstallationKeyEnv.h"

REGISTER_INSTALLATION_KEY_ENV();

// Cheap password verifiers for the accounts the cases make (CheapVerifiers.h).
#include "support/CheapVerifiers.h"

REGISTER_CHEAP_VERIFIERS_ENV();
