// Setting up and removing a product installation, for the product's
// installer (no program of the system calls them). Installing points the
// product configuration at the installation directory and registers and
// starts the product's service as a systemd unit (TRV_HbkService.h): the
// agent "<dir>/bin/hbkagent" as "<product> Service" for the desktop product
// types 20 to 22, the server "<dir>/bin/hbkserver" as "<product>" for the
// server types 23 and 24. For the short name of the text-extraction service
// (product type 25) it writes that service's configuration instead and
// registers and starts its host program "<dir>/bin/textsvchost".
// Before a service is registered its account is created when the system
// does not know it (TRV_HbkServiceCreateUser; a failure stops the install
// before anything is changed), and after the configuration is saved the
// configuration and state directories are created when missing and given
// to that account (TRV_HbkServiceGiveDirectory). A configuration directory
// that is the program's own directory is left to its owner.
//
// Plain functions on the caller's thread; they may need administrator
// rights. 1 for success, 0 with an error number. The installation directory
// must be an absolute path; the product configuration is the file
// "<short name>.qly" in the product configuration directory
// (TRV_HbkGetConfDir). A failed step leaves the steps before it done (a
// saved configuration stays saved when its service cannot be registered).
// Removal goes on past every failure and removes what it can; it answers 0
// with the error of the service removal when the service stays installed.
#pragma once

#include <cstdint>
#include <string>

// The command line of a program of the installation: the path
// "<dir>/bin/<program>" quoted for a unit's ExecStart= ('"', '\' and '$'
// escaped). Empty for a relative or empty directory.
std::string TRV_HbkInstallCommandLine(const char* installDir, const char* program);

// The two unused texts are the installer's and are passed on untouched.
int TRV_HbkInstallTikaService(const char* installDir, const char* productSName, const char* unused1,
                              const char* unused2, uint32_t* error);
// Stops and removes the text-extraction service; 0 with the error when it
// stays installed.
int TRV_HbkUninstallTikaService(const char* installDir, const char* productSName, const char* unused1,
                                const char* unused2, uint32_t* error);
int TRV_HbkInstallProduct(const char* installDir, const char* productSName, const char* unused1,
                          const char* unused2, uint32_t* error);
// Installs the running server program where it lies as the server
// product's systemd service (unit "harbrook", Type=notify), for an
// administrator who built it: the service account is made when unknown, the
// product configuration directory is made when missing
// ($HARBROOK_CONF_DIR, else /etc/harbrook), the installation key made there
// and a server product configuration with the product's defaults written
// when there is none (an existing one must load and is kept), the
// configuration and state directories given to the account, and the unit
// written, reloaded and enabled (not started). *unitFile gets the unit's
// path once it is written. 1, or 0 with the error of the step that failed
// (reported), or 0 with 100138 and *unitFile set when the unit was written
// but systemd does not run here (TRV_HbkServiceRegister; not reported).
int TRV_HbkInstallServerService(std::string* unitFile, uint32_t* error);
// The same without the unit, for a package that brings its own (its
// maintainer scripts run it as root before they start the unit): the
// account, the configuration directory with the key and the product
// configuration, the state directory (made 0750), both given to the
// account. 1, or 0 with the error of the step that failed (reported).
int TRV_HbkPrepareServerService(uint32_t* error);
// Removes the product's service and its configuration files
// ("<short name>.qly" and "<short name>_old.qly").
int TRV_HbkUninstallProduct(const char* installDir, const char* productSName, uint32_t* error);
