// The stored secrets of a server's user configuration ("EmailPassword",
// "OdbcPassword") in a configuration backup file. Without an operator
// passphrase they are left out of the backup; with one they go into the
// backup's root as the field "Secrets", sealed under the passphrase
// (PBKDF2-HMAC-SHA256 with a random salt, AES-256-GCM with a random nonce),
// so that the file can be restored on another installation by whoever knows
// the passphrase and by nobody else. Plain functions; thread-safe.
#pragma once

#include <cstdint>

class TRV_ConfigObj;

class TRV_HbkBackupSecrets {
public:
    // The names of the secret fields; count gets their number.
    static const char* const* GetSecretFields(uint32_t* count);

    // Takes every secret field out of the user configuration object. With a
    // passphrase, those holding a value (not empty, not the "unchanged"
    // marker a server sends in place of a secret) are sealed into the
    // root's "Secrets". 1, or 0 (reported) when they cannot be sealed.
    static int Seal(TRV_ConfigObj* root, TRV_ConfigObj* userConfig, const char* passphrase);

    // Opens the root's "Secrets" with the passphrase and puts the secrets
    // into the user configuration object, replacing what it holds of them.
    // 1 also when there is nothing to open (no "Secrets", or no passphrase:
    // reported, the secrets then stay those of the server); 0 (reported,
    // object unchanged) for a wrong passphrase or damaged secrets.
    static int Open(const TRV_ConfigObj* root, TRV_ConfigObj* userConfig, const char* passphrase);
};
