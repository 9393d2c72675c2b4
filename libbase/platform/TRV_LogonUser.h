// The operating system's logon of a user with a password, through PAM: the
// service's configuration is the file of that name in the PAM configuration
// directory (the system's /etc/pam.d, or another directory given, such as
// the one shipped beside a program). A logon authenticates the user
// (pam_authenticate) and checks that the account may be used now
// (pam_acct_mgmt); it opens no session and changes no credential of the
// process. Also the group membership of an account in the name service.
// Free functions, any thread (each logon has its own PAM handle).
#pragma once

#include <string>

struct TRV_LogonService {
    // The PAM service name: the file of that name in the directory.
    std::string Name;
    // The directory holding the service file; empty for the system's.
    std::string ConfigDirectory;
};

// 1 when PAM accepts the user name and password for the service; 0 with
// PAM's reason ("Authentication failure", "User account has expired", ...)
// in *reason otherwise. A null or empty name or password, or a service
// whose file is not in the directory (PAM would fall back to its "other"
// service), is refused before PAM is asked.
int TRV_LogonUser(const char* userName, const char* password, const TRV_LogonService& service, std::string* reason);

// 1 when the account is a member of the group: its primary group or one of
// its supplementary groups (getgrouplist). 0 when it is not, or when the
// name service knows neither the account nor the group.
int TRV_IsUserInGroup(const char* userName, const char* groupName);

// The name of the primary group of the process's effective user; "" when
// the name service does not know it.
std::string TRV_GetOwnGroupName();
