// Test helper: a PAM service of the test's own, never the machine's
// accounts: a service file in a temporary directory whose modules check
// names and passwords against a pam_userdb database the test writes
// (db_load of db-util). Skips (Usable false) where pam_userdb or db_load
// is missing.
#pragma once

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/SpawnProgram.h"
#include "support/TempDir.h"

class PamTestService {
public:
    static constexpr const char* kName = "hbktest";

    // The accounts as (name, password).
    explicit PamTestService(const std::vector<std::pair<std::string, std::string>>& accounts)
    {
        const std::string module = FindModule();
        if (module.empty() || !std::filesystem::exists("/usr/bin/db_load"))
            return;
        std::filesystem::create_directories(m_Dir / "pam.d");
        std::string input;
        for (const auto& [name, password] : accounts)
            input += name + "\n" + password + "\n";
        m_Dir.WriteFile("users.txt", input);
        int out = -1;
        const pid_t pid = SpawnCapturing("/usr/bin/db_load",
                                         {"-T", "-t", "hash", "-f", m_Dir / "users.txt", m_Dir / "users.db"}, {}, {},
                                         &out);
        int status = -1;
        if (pid > 0) {
            char buffer[256];
            while (read(out, buffer, sizeof(buffer)) > 0) {
            }
            close(out);
            waitpid(pid, &status, 0);
        }
        if (status != 0)
            return;
        const std::string db = m_Dir / "users";
        m_Dir.WriteFile(std::string("pam.d/") + kName, "auth required " + module + " db=" + db + "\naccount required " +
                                                         module + " db=" + db + "\n");
        Usable = true;
    }

    std::string ConfigDirectory() const { return m_Dir / "pam.d"; }

    bool Usable = false;

private:
    static std::string FindModule()
    {
        for (const char* dir : {"/lib/x86_64-linux-gnu/security", "/usr/lib/x86_64-linux-gnu/security",
                                "/lib/aarch64-linux-gnu/security", "/usr/lib/security", "/lib/security"}) {
            const std::string path = std::string(dir) + "/pam_userdb.so";
            if (std::filesystem::exists(path))
                return path;
        }
        return std::string();
    }

    TempDir m_Dir;
};
