// Registering, starting, stopping, querying and removing the product's
// services. A service is a systemd unit: registering writes the unit file
// "<unit>.service" into the unit directory (our own unit, root-owned 0644,
// replacing a different one of that name), reloads systemd and enables the
// unit for automatic start; start, stop, status and removal go through the
// systemctl program, always as an argument list. Start and stop ask and do
// not wait. The unit name is the service name reduced to small letters,
// digits and '-' ("Harbrook Server" -> "harbrook-server"); the service name
// stays in Description=.
//
// Plain functions without state of their own besides the settings below;
// they run on the caller's thread and may need administrator rights. Each
// returns 1 for success and 0 for failure with an error number: the
// operating system's (translated) when systemctl cannot be run or the unit
// file cannot be written, 100113 for a service that is not registered,
// 100101 when systemctl refuses, 100119 for a name or command line that
// cannot go into a unit. Failures are reported with the function's name.
#pragma once

#include <cstdint>
#include <string>

// Process status values of a service.
constexpr uint32_t TRV_SERVICE_STATUS_RUNNING = 11;
constexpr uint32_t TRV_SERVICE_STATUS_IDLE = 10;

// Where units are written, which program controls them, the account the
// services run as and the program that creates that account. Defaults:
// "/etc/systemd/system", "systemctl" and "useradd" (looked up in PATH), the
// service user "harbrook". Thread-safe; meant to be set once at start-up
// (and by tests).
struct tagTRV_SERVICE_SETTINGS {
    std::string UnitDir = "/etc/systemd/system";
    std::string Systemctl = "systemctl";
    std::string User = "harbrook";
    std::string UserAdd = "useradd";
};
void TRV_HbkSetServiceSettings(const tagTRV_SERVICE_SETTINGS& settings);
tagTRV_SERVICE_SETTINGS TRV_HbkGetServiceSettings();

// The unit name of a service name (without ".service"); empty when nothing
// is left of it.
std::string TRV_HbkServiceUnitName(const char* serviceName);
// The unit file's text for a service, or empty with *error when the name,
// the command line or one of the service's directories holds a line break
// or a control character. The service may write its configuration and
// state directories (TRV_HbkGetConfDir, TRV_HbkGetStateDir) and nothing
// else of the system.
std::string TRV_HbkServiceUnitText(const char* serviceName, const char* commandLine, int automaticStart,
                                   uint32_t* error);
// The same for a program that tells systemd when it is ready (notifyReady
// 1: Type=notify, the program's own "READY=1" ends the start; 0: the unit
// counts as started once the program runs).
std::string TRV_HbkServiceUnitText(const char* serviceName, const char* commandLine, int automaticStart,
                                   int notifyReady, uint32_t* error);

// Makes sure the service account exists: when the name service does not
// know it, runs the account program as "<UserAdd> --system --no-create-home
// --home-dir /nonexistent --shell /usr/sbin/nologin --user-group -- <user>".
// 1 when the account is known afterwards (or no service user is set); 0
// with 100101 when the program refuses, 100113 when the account is still
// unknown after it, or the error of running it.
int TRV_HbkServiceCreateUser(uint32_t* error);
// Creates the directory when missing (with the mode) and gives it and the
// files directly in it to the service account (TRV_SetDirectoryOwner). 1,
// also when no service user is set; 0 with the error otherwise.
int TRV_HbkServiceGiveDirectory(const char* directory, uint32_t* error, uint32_t mode = 0755);

// 1 when the service's unit is ours afterwards (unchanged when it already
// was); enabled when automatic start is non-zero. When systemctl cannot run
// or reaches no running service manager, the unit is written all the same
// and the answer is 0 with 100138, not reported (the caller says where the
// unit lies and that it is to be enabled once systemd runs).
int TRV_HbkServiceRegister(const char* serviceName, const char* commandLine, int automaticStart, uint32_t* error);
int TRV_HbkServiceRegister(const char* serviceName, const char* commandLine, int automaticStart, int notifyReady,
                           uint32_t* error);
// Whether systemctl runs here (whether or not a service manager answers
// it): tells "systemctl is not available" from "systemd is not running".
bool TRV_HbkServiceControlInstalled();
// Stops, disables and removes the unit; 1 when it is gone (also when it
// never was), 0 when it could not be stopped or removed.
int TRV_HbkServiceUnregister(const char* serviceName, uint32_t* error);
// 1 when the service runs or was asked to start; 0 for an unknown service.
int TRV_HbkServiceStart(const char* serviceName, uint32_t* error);
// 1 when the service is absent, not running, or was asked to stop.
int TRV_HbkServiceStop(const char* serviceName, uint32_t* error);
// *status 11 when the unit is active or reloading, else 10; 0 (status 0)
// for an unknown service.
int TRV_HbkServiceStatus(const char* serviceName, uint32_t* status, uint32_t* error);
