/*
 * Fills the web settings from a text file of "key = value" lines and then from the command line's
 * parameters. Load cuts each line into key and value and hands them to Set, which finds the member
 * through two tables of member pointers or handles the key itself. The parameters are applied
 * last, so they win over the file. A bad line is reported and skipped, and the setting keeps the
 * value it had.
 */
#include "web/TRV_HbkWebSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

namespace {

// The carriage return counts as blank, so lines that end in CR LF read the same as others.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

int ParseNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t* value)
{
    // Digits only, because strtoull itself would accept leading blanks and a sign, and would turn
    // "-1" into a huge number.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // strtoull sets errno on overflow but does not reset it, so an old error would refuse a good
    // number.
    errno = 0;
    const unsigned long long number = strtoull(text.c_str(), nullptr, 10);
    // The range is tested on the wide number, before the cast: 4294967297 would otherwise be cut
    // down to 1.
    if (errno || number < low || number > high)
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}

struct NumberSetting {
    const char* Key;
    uint32_t TRV_HbkWebSettings::*Member;
    uint32_t Low;
    uint32_t High;
};

// Both bounds are inclusive. A new numeric setting needs only a row here; its upper bound must fit
// in 32 bits.
const NumberSetting kNumbers[] = {
    {"SessionIdleMinutes", &TRV_HbkWebSettings::SessionIdleMinutes, 1, 7 * 24 * 60},
    {"SessionMaxHours", &TRV_HbkWebSettings::SessionMaxHours, 1, 7 * 24},
    {"MaxSessions", &TRV_HbkWebSettings::MaxSessions, 1, 100000},
    {"LoginFailures", &TRV_HbkWebSettings::LoginFailures, 1, 1000},
    {"LoginWindowSeconds", &TRV_HbkWebSettings::LoginWindowSeconds, 1, 24 * 3600},
    {"LoginBackoffSeconds", &TRV_HbkWebSettings::LoginBackoffSeconds, 1, 24 * 3600},
    {"ConnectionsPerAddress", &TRV_HbkWebSettings::ConnectionsPerAddress, 1, 100000},
    {"RequestHeaderSeconds", &TRV_HbkWebSettings::RequestHeaderSeconds, 1, 3600},
    {"RequestBodySeconds", &TRV_HbkWebSettings::RequestBodySeconds, 1, 3600},
    {"RequestBodyMinRate", &TRV_HbkWebSettings::RequestBodyMinRate, 0, 100000000},
    {"KeepAliveSeconds", &TRV_HbkWebSettings::KeepAliveSeconds, 1, 3600},
    {"BusyKeepAliveSeconds", &TRV_HbkWebSettings::BusyKeepAliveSeconds, 1, 3600},
};

struct TextSetting {
    const char* Key;
    const char* Param;
    std::string TRV_HbkWebSettings::*Member;
};

// Param is the command line's name for the same member; Load and IsCommandLineOption both go by
// this table.
const TextSetting kTexts[] = {
    {"BindAddress", "web_bind_address", &TRV_HbkWebSettings::BindAddress},
    {"CertificateFile", "web_cert_file", &TRV_HbkWebSettings::CertificateFile},
    {"KeyFile", "web_key_file", &TRV_HbkWebSettings::KeyFile},
};

}  // namespace

int TRV_HbkWebSettings::Set(const std::string& key, const std::string& value)
{
    for (const NumberSetting& setting : kNumbers) {
        if (key != setting.Key)
            continue;
        uint32_t number = 0;
        if (!ParseNumber(value, setting.Low, setting.High, &number)) {
            TRV_REPORT(TRV_LEVEL_WARNING, "Invalid web setting %s - %s", key.c_str(), value.c_str());
            return 0;
        }
        this->*setting.Member = number;
        return 1;
    }
    for (const TextSetting& setting : kTexts) {
        if (key == setting.Key) {
            this->*setting.Member = value;
            return 1;
        }
    }
    if (key == "HostNames") {
        // A later HostNames line replaces the earlier list, and an empty value leaves it empty.
        HostNames.clear();
        std::string name;
        // The added blank ends the last name. "a, b" gives "a" at the comma, nothing at the blank
        // after it, and "b" at the added one.
        for (const char c : value + " ") {
            if (c == ' ' || c == ',' || c == '\t') {
                if (!name.empty())
                    HostNames.push_back(name);
                name.clear();
            } else {
                name += c;
            }
        }
        return 1;
    }
    if (key == "PublicStatusPage" && (value == "0" || value == "1")) {
        PublicStatusPage = value == "1" ? 1 : 0;
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_WARNING, "Invalid web setting %s - %s", key.c_str(), value.c_str());
    return 0;
}

int TRV_HbkWebSettings::Load(const char* path, const TRV_ConfigObj* params)
{
    int ok = 1;
    if (path && *path) {
        std::ifstream in(path);
        if (in) {
            std::string line;
            while (std::getline(in, line)) {
                // The comment is cut off before the equal sign is looked for, so "# a = b" is an
                // empty line. A value cannot contain a hash sign, even in quotes.
                const size_t hash = line.find('#');
                if (hash != std::string::npos)
                    line.resize(hash);
                const size_t equal = line.find('=');
                if (Trim(line).empty())
                    continue;
                if (equal == std::string::npos) {
                    TRV_REPORT(TRV_LEVEL_WARNING, "Invalid web setting - %s", Trim(line).c_str());
                    continue;
                }
                // Split at the first equal sign, so "KeyFile = a=b" gives the value "a=b". The
                // result is not used: a refused setting does not make Load fail.
                Set(Trim(line.substr(0, equal)), Trim(line.substr(equal + 1)));
            }
        } else if (errno != ENOENT) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the web settings - %s", path);
            ok = 0;
        }
    }
    // Applied even when the file could not be read; a parameter without a value leaves the member
    // as it is.
    if (params)
        for (const TextSetting& setting : kTexts)
            if (const char* value = params->GetField(setting.Param))
                this->*setting.Member = value;
    return ok;
}

int TRV_HbkWebSettings::IsCommandLineOption(const std::string& option)
{
    for (const TextSetting& setting : kTexts) {
        if (option == setting.Param)
            return 1;
    }
    return 0;
}

bool TRV_HbkWebSettings::IsWideBind() const
{
    // The address is compared as text and not resolved, so an empty one or "localhost" counts as
    // wide.
    return !(BindAddress == "127.0.0.1" || BindAddress == "::1" || BindAddress.rfind("127.", 0) == 0);
}
