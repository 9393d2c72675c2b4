#include "shell/TRV_ClientParams.h"

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "process/TRV_CommandLine.h"

namespace {

// The text cut to the limit without splitting a UTF-8 character.
std::string CutParam(std::string text)
{
    if (text.size() <= TRV_CLIENT_PARAM_MAX)
        return text;
    size_t end = TRV_CLIENT_PARAM_MAX;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace

int WipeCommandLinePassword(int argc, char** argv)
{
    return TRV_WipeArgumentValues(argc, argv, {"password"});
}

int ParseParams(TRV_ConfigObj* params, int argc, char** argv)
{
    if (argc < 2)
        return 1;
    std::string current;
    bool dropping = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] == '-') {
            const char* name = argument + 1;
            dropping = strcmp(name, "password") == 0;
            if (dropping) {
                current.clear();
                continue;
            }
            if (!params->GetField(name) && !params->AddField(name, "", 1)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Internal error 1123.\n");
                return 0;
            }
            if (!params->GetField(name)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Internal error 1123.\n");
                return 0;
            }
            current = name;
            continue;
        }
        if (dropping)
            continue;
        if (current.empty())
            return 0;
        const char* old = params->GetField(current.c_str());
        std::string value = old && *old ? std::string(old) + " " + argument : std::string(argument);
        params->DeleteField(current.c_str());
        params->AddField(current.c_str(), CutParam(value).c_str(), 1);
    }
    return 1;
}
