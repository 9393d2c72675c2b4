// TRV_HbkServerSettings: the settings of the control port that the user
// configuration does not hold: the addresses it listens on, the bounds of
// connections that have not logged in, the brake on failed logins, the
// operating-system logins (PAM service and the administrators' group) and
// where the first administrator's password comes from. Read from
// "server.conf" in the product configuration directory (lines
// "Key = Value", "#" starts a comment); $HARBROOK_BIND_ADDRESS, when set,
// names the addresses instead. Values out of range keep their defaults and
// are reported. A plain record, copied freely.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* TRV_HBK_SERVER_SETTINGS_FILE = "server.conf";
// The PAM service file shipped with the server, in the directory "pam.d"
// beside the program when the system's /etc/pam.d does not hold it.
constexpr const char* TRV_HBK_PAM_SERVICE = "harbrook";

struct TRV_HbkServerSettings {
    // Loopback only unless the configuration says otherwise; "*" is every
    // address.
    std::string BindAddress = "127.0.0.1,::1";
    uint32_t MaxLoginConnections = 32;
    uint32_t MaxLoginConnectionsPerAddress = 8;
    uint32_t LoginTimeoutSeconds = 20;
    // A client that has not finished its TLS handshake by then is closed.
    uint32_t HandshakeTimeoutSeconds = 5;
    uint32_t LoginDelayMilliseconds = 1000;
    uint32_t LoginLockoutFailures = 5;
    uint32_t LoginLockoutSeconds = 300;
    // Operating-system logins: users of this group (default: the group of
    // the account the server runs under) who are no server user get every
    // permission; others must be server users.
    std::string AdminGroup;
    std::string PamService = TRV_HBK_PAM_SERVICE;
    // The directory holding the PAM service file; empty: /etc/pam.d when it
    // holds the service, else "pam.d" beside the program.
    std::string PamConfigDirectory;
    // A file holding the password of the administrator that a first start
    // makes ($HARBROOK_ADMIN_PASSWORD gives it too); without either the
    // password is random.
    std::string AdminPasswordFile;

    // Reads the file (a missing file keeps the defaults: 1), then the
    // environment. 0 when the file exists and cannot be read.
    int Load(const char* path);
    // Takes one "Key = Value" setting; 0 for an unknown key or a bad value
    // (reported).
    int Set(const std::string& key, const std::string& value);
    // The group and PAM directory in force (the defaults filled in).
    std::string GetAdminGroup() const;
    std::string GetPamConfigDirectory() const;
};
