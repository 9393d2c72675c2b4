// TRV_HbkWebSettings: the settings of the web interface that the user
// configuration does not hold: where it listens and with which certificate,
// how long sessions live, how logins back off after failures, and whether
// the status page and its feeds are open to visitors without a login. Read
// from "web.conf" in the product configuration directory (lines
// "Key = Value", "#" starts a comment), then from the command line
// ("web_bind_address", "web_cert_file", "web_key_file"), and the times and
// names of its connections. Values out of range
// keep their defaults and are reported. A plain record, copied freely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRV_ConfigObj;

constexpr const char* TRV_HBK_WEB_SETTINGS_FILE = "web.conf";

struct TRV_HbkWebSettings {
    std::string BindAddress = "127.0.0.1";
    std::string CertificateFile;
    std::string KeyFile;
    // 1: "/", "status", "commands" and "command_status" answer without a
    // login (off on a new installation).
    int PublicStatusPage = 0;
    uint32_t SessionIdleMinutes = 30;
    uint32_t SessionMaxHours = 12;
    uint32_t MaxSessions = 256;
    // Failed logins of one address or one name within the window after
    // which further logins wait for the back-off.
    uint32_t LoginFailures = 5;
    uint32_t LoginWindowSeconds = 60;
    uint32_t LoginBackoffSeconds = 60;
    // Connections one client address may hold at once (an office behind
    // one address translator shares it); over it a request is answered
    // "503 Service Unavailable".
    uint32_t ConnectionsPerAddress = 64;
    // Seconds the request headers may take in all; a body gets
    // "RequestBodySeconds", and one more for every "RequestBodyMinRate"
    // bytes; a connection kept open after a reply waits "KeepAliveSeconds"
    // for its next request ("BusyKeepAliveSeconds" while more than half
    // the connections are in use).
    uint32_t RequestHeaderSeconds = 20;
    uint32_t RequestBodySeconds = 20;
    uint32_t RequestBodyMinRate = 500;
    uint32_t KeepAliveSeconds = 15;
    uint32_t BusyKeepAliveSeconds = 2;
    // "HostNames": the names (separated by spaces or commas) a request's
    // "Host" may give beside the listen address; empty: "localhost" and
    // the machine's names.
    std::vector<std::string> HostNames;

    // Reads the file (a missing file keeps the defaults: 1), then the
    // parameters. 0 when the file exists and cannot be read.
    int Load(const char* path, const TRV_ConfigObj* params);
    // Takes one "Key = Value" setting; 0 for an unknown key or a bad value
    // (reported).
    int Set(const std::string& key, const std::string& value);
    // True when it listens beyond the loopback interface.
    bool IsWideBind() const;
    // 1 when the server's command-line option (without its "-") is one of
    // the web settings it takes ("web_bind_address", "web_cert_file",
    // "web_key_file").
    static int IsCommandLineOption(const std::string& option);
};
