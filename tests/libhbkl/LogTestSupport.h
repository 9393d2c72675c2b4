// Test helpers of the log tests: a user configuration with plain fields, and
// CSV files read back by Python's csv module in strict mode.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfigUserBase.h"
#include "logs/TRV_CrashLog.h"
#include "support/CsvRows.h"
#include "support/PythonRunner.h"

// The user configuration's accessors over plain members; texts are cut to
// 259 bytes like the configuration's 260-character fields.
class UserConfigStub : public TRV_HbkConfigUserBase {
public:
    // Nothing is loaded from a configuration here, so the stub marks itself valid at construction
    // and a test starts from the defaults below.
    UserConfigStub() { SetObjectValid(1); }

    // Tests may read or assign these fields directly. A direct assignment does not pass through
    // Cut(), so a text longer than 259 bytes stays whole; only the setters cut it.
    uint32_t ProductType = 23;
    uint32_t MaxTotalErrors = 1000;
    int32_t SaveMessageLogs = 0;
    std::string MessageLogsDirectory;
    int32_t EnableEmail = 0;
    std::string EmailServer;
    uint16_t EmailServerPort = 25;
    std::string EmailAccount;
    std::string EmailPassword;
    std::string EmailAddress;
    int32_t EnableOdbc = 0;
    std::string OdbcDataSource;
    std::string OdbcUser;
    std::string OdbcPassword;
    std::map<std::string, int> AdvancedOptions;
    TRV_CrashLog CrashLog;

    uint32_t GetProductType() const override { return ProductType; }
    uint32_t GetMaxTotalErrors() const override { return MaxTotalErrors; }
    int32_t GetSaveMessageLogs() const override { return SaveMessageLogs; }
    // The text getters hand out a pointer into the member string, so changing that member later
    // can make an earlier pointer stale.
    const char* GetMessageLogsDirectory() const override { return MessageLogsDirectory.c_str(); }
    int GetAdvancedOption(const char* name) const override
    {
        // Checked before the lookup, because building the map's std::string key from a null
        // pointer is undefined.
        if (!name || !*name)
            return 0;
        auto found = AdvancedOptions.find(name);
        // A nonzero value counts as on: a stored 5 or -1 gives 1, while a stored 0 and an unknown
        // name both give 0.
        return found != AdvancedOptions.end() && found->second != 0 ? 1 : 0;
    }
    // The log belongs to the stub and lives as long as it does; callers must not delete it.
    TRV_CrashLog* GetCrashLog() override { return &CrashLog; }

    int32_t GetEnableEmail() const override { return EnableEmail; }
    void SetEnableEmail(int32_t enable) override { EnableEmail = enable; }
    const char* GetEmailServer() const override { return EmailServer.c_str(); }
    void SetEmailServer(const char* server) override { EmailServer = Cut(server); }
    uint16_t GetEmailServerPort() const override { return EmailServerPort; }
    void SetEmailServerPort(uint16_t port) override { EmailServerPort = port; }
    const char* GetEmailAccount() const override { return EmailAccount.c_str(); }
    void SetEmailAccount(const char* account) override { EmailAccount = Cut(account); }
    const char* GetEmailPassword() const override { return EmailPassword.c_str(); }
    void SetEmailPassword(const char* password) override { EmailPassword = Cut(password); }
    const char* GetEmailAddress() const override { return EmailAddress.c_str(); }
    void SetEmailAddress(const char* address) override { EmailAddress = Cut(address); }

    int32_t GetEnableOdbc() const override { return EnableOdbc; }
    void SetEnableOdbc(int32_t enable) override { EnableOdbc = enable; }
    const char* GetOdbcDataSource() const override { return OdbcDataSource.c_str(); }
    void SetOdbcDataSource(const char* dataSource) override { OdbcDataSource = Cut(dataSource); }
    const char* GetOdbcUser() const override { return OdbcUser.c_str(); }
    void SetOdbcUser(const char* user) override { OdbcUser = Cut(user); }
    const char* GetOdbcPassword() const override { return OdbcPassword.c_str(); }
    void SetOdbcPassword(const char* password) override { OdbcPassword = Cut(password); }

private:
    // Null becomes an empty text. 259 bytes and the terminator fill a 260-byte field, so a
    // 300-byte text loses its last 41 bytes.
    static std::string Cut(const char* text) { return std::string(text ? text : "").substr(0, 259); }
};

inline bool HavePython()
{
    // The shell returns 0 only when it finds python3; a shell that cannot be started gives another
    // value, which also counts as no Python.
    return std::system("command -v python3 >/dev/null 2>&1") == 0;
}

