/*
 * Turns the lines of a settings file into typed fields of one record. Load cuts each line into a
 * key and a value and hands them to Set, which looks the key up in two tables, one for bounded
 * numbers and one for texts, and writes through the member pointer found there. A refused setting
 * leaves its field as it was. The two getters work out their fallbacks at each call, so they
 * follow the fields as they stand then.
 */
#include "service/TRV_HbkServerSettings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "platform/TRV_LogonUser.h"

namespace {

std::string TrimSetting(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Gives 1 and writes the value only when the whole text is a decimal number within low and high;
// otherwise the caller's variable is untouched.
int ParseSettingNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t* value)
{
    // Digits only, because strtoull would accept a sign and wrap "-1" to a huge number. Ten digits
    // are enough for any uint32_t and cannot overflow 64 bits.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long number = strtoull(text.c_str(), nullptr, 10);
    // Checked before the cast: 4294967297 would otherwise be narrowed to 1 and pass as valid.
    if (number < low || number > high)
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}

struct ServerNumberSetting {
    const char* Key;
    uint32_t TRV_HbkServerSettings::*Member;
    uint32_t Low;
    uint32_t High;
};

// A new numeric setting needs just a row here; both bounds are inclusive.
const ServerNumberSetting kServerNumbers[] = {
    {"MaxLoginConnections", &TRV_HbkServerSettings::MaxLoginConnections, 1, 100000},
    {"MaxLoginConnectionsPerAddress", &TRV_HbkServerSettings::MaxLoginConnectionsPerAddress, 1, 100000},
    {"LoginTimeoutSeconds", &TRV_HbkServerSettings::LoginTimeoutSeconds, 1, 3600},
    {"HandshakeTimeoutSeconds", &TRV_HbkServerSettings::HandshakeTimeoutSeconds, 1, 3600},
    {"LoginDelayMilliseconds", &TRV_HbkServerSettings::LoginDelayMilliseconds, 0, 60000},
    {"LoginLockoutFailures", &TRV_HbkServerSettings::LoginLockoutFailures, 1, 1000},
    {"LoginLockoutSeconds", &TRV_HbkServerSettings::LoginLockoutSeconds, 1, 24 * 3600},
};

struct ServerTextSetting {
    const char* Key;
    std::string TRV_HbkServerSettings::*Member;
};

const ServerTextSetting kServerTexts[] = {
    {"BindAddress", &TRV_HbkServerSettings::BindAddress},
    {"AdminGroup", &TRV_HbkServerSettings::AdminGroup},
    {"PamService", &TRV_HbkServerSettings::PamService},
    {"PamConfigDirectory", &TRV_HbkServerSettings::PamConfigDirectory},
    {"AdminPasswordFile", &TRV_HbkServerSettings::AdminPasswordFile},
};

}  // namespace

int TRV_HbkServerSettings::Set(const std::string& key, const std::string& value)
{
    for (const ServerNumberSetting& setting : kServerNumbers) {
        if (key != setting.Key)
            continue;
        uint32_t number = 0;
        if (!ParseSettingNumber(value, setting.Low, setting.High, &number)) {
            TRV_REPORT(TRV_LEVEL_WARNING, "Invalid server setting %s - %s", key.c_str(), value.c_str());
            return 0;
        }
        this->*setting.Member = number;
        return 1;
    }
    for (const ServerTextSetting& setting : kServerTexts) {
        // An empty value falls through to the report below, so Set cannot clear a text field.
        if (key == setting.Key && !value.empty()) {
            this->*setting.Member = value;
            return 1;
        }
    }
    TRV_REPORT(TRV_LEVEL_WARNING, "Invalid server setting %s - %s", key.c_str(), value.c_str());
    return 0;
}

int TRV_HbkServerSettings::Load(const char* path)
{
    int ok = 1;
    if (path && *path) {
        std::ifstream in(path);
        if (in) {
            std::string line;
            while (std::getline(in, line)) {
                // The cut comes before the split and knows no quoting: "AdminGroup = ops#1" sets
                // "ops".
                const size_t hash = line.find('#');
                if (hash != std::string::npos)
                    line.resize(hash);
                if (TrimSetting(line).empty())
                    continue;
                const size_t equal = line.find('=');
                if (equal == std::string::npos) {
                    TRV_REPORT(TRV_LEVEL_WARNING, "Invalid server setting - %s", TrimSetting(line).c_str());
                    continue;
                }
                // The first "=" splits, so a value may hold others. Set's result is dropped: a bad
                // line is reported, and the lines after it still count. When a key repeats, the
                // last valid line wins.
                Set(TrimSetting(line.substr(0, equal)), TrimSetting(line.substr(equal + 1)));
            }
        } else if (errno != ENOENT) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the server settings - %s", path);
            ok = 0;
        }
    }
    // Applied after the file so that it overrides BindAddress, even when the file could not be
    // read; an empty variable counts as unset.
    const char* bindAddress = getenv("HARBROOK_BIND_ADDRESS");
    if (bindAddress && *bindAddress)
        BindAddress = bindAddress;
    return ok;
}

std::string TRV_HbkServerSettings::GetAdminGroup() const
{
    return AdminGroup.empty() ? TRV_GetOwnGroupName() : AdminGroup;
}

std::string TRV_HbkServerSettings::GetPamConfigDirectory() const
{
    if (!PamConfigDirectory.empty())
        return PamConfigDirectory;
    // An empty result stands for the system directory. It is also what comes back when the path
    // beside the program cannot be built.
    const std::string system = "/etc/pam.d/" + PamService;
    if (TRV_IsFileExists(system.c_str()))
        return std::string();
    char program[TRV_MAX_PATH] = {};
    char directory[TRV_MAX_PATH] = {};
    char beside[TRV_MAX_PATH] = {};
    if (TRV_GetExeFileName(program, sizeof(program)) && TRV_GetDirName(program, directory, sizeof(directory)) &&
        TRV_PathJoin(directory, "pam.d", beside, sizeof(beside)))
        return beside;
    return std::string();
}
