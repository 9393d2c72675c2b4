/*
 * Checks the command line and turns it into fields of a configuration object. CheckClientParams
 * judges the arguments as a whole and words the refusal, but stores nothing; ParseParams stores
 * them and accepts any option name, so a misspelt option is caught only by the check. Both group
 * arguments the same way: a leading dash starts an option, and the words after it belong to that
 * option until the next dash. The password option is recognised but its words never become a
 * field.
 */
#include "shell/TRV_ClientParams.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "process/TRV_CommandLine.h"

namespace {

// The text cut to the limit without splitting a UTF-8 character.
std::string CutParam(std::string text)
{
    if (text.size() <= TRV_CLIENT_PARAM_MAX)
        return text;
    // text[end] is the first byte to be cut off. While it is a continuation byte (10xxxxxx), the
    // cut would split a character, so it moves back to that character's first byte and the whole
    // character goes. With a two-byte character across the limit, the result is one byte shorter
    // than the limit.
    size_t end = TRV_CLIENT_PARAM_MAX;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// The options the client reads; "password" is refused on its own.
constexpr const char* kClientOptions[] = {"host",   "port",         "user",          "conf_name", "vdr",
                                          "screen", "reports_mode", "monitors_mode", "no_delete_reports",
                                          "password"};

// Takes the name without its first dash and compares it exactly, so "--host" is looked up as
// "-host" and is not found. "help" is not in the list either: a caller has to ask
// IsClientHelpRequest before CheckClientParams, which would refuse it.
bool IsClientOption(const char* name)
{
    for (const char* known : kClientOptions) {
        if (strcmp(name, known) == 0)
            return true;
    }
    return false;
}

// The value an option takes, as the usage names it; null for a switch.
const char* ValuePlaceholder(const char* name)
{
    // An option listed here must be followed by at least one word; CheckClientParams makes no
    // demand on the words of the others.
    static constexpr std::pair<const char*, const char*> kValues[] = {
        {"host", "<Host>"},         {"port", "<Port>"},
        {"user", "<User Name>"},    {"conf_name", "<Name>"},
        {"vdr", "<File | Id>"},     {"screen", "<Screen>"},
    };
    for (const auto& [option, placeholder] : kValues) {
        if (strcmp(name, option) == 0)
            return placeholder;
    }
    return nullptr;
}

}  // namespace

int IsClientHelpRequest(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && (strcmp(argv[i], "-help") == 0 || strcmp(argv[i], "--help") == 0))
            return 1;
    }
    return 0;
}

const char* TRV_ClientUsage()
{
    return "Usage: hbkgui [-host <Host>] [-port <Port>] [-user <User Name>] [-conf_name <Name>]\n"
           "       hbkgui -vdr <Report File | Report Id> [-screen <Screen>]\n"
           "       hbkgui -reports_mode [-no_delete_reports]\n"
           "       hbkgui -monitors_mode\n"
           "\n"
           "  -host <Host>            The server to connect to (else the saved connection's).\n"
           "  -port <Port>            Its control port (else the saved connection's).\n"
           "  -user <User Name>       The user to log in as (else the saved connection's); a password\n"
           "                          is never taken from the command line.\n"
           "  -conf_name <Name>       The product configuration's base name (else \"harbrook\").\n"
           "  -vdr <File | Id>        Opens a report file, or a report of the server by its id, alone.\n"
           "  -screen <Screen>        The screen that report's window opens on.\n"
           "  -reports_mode           Opens the server's reports browser alone.\n"
           "  -no_delete_reports      The reports browser neither archives nor deletes reports.\n"
           "  -monitors_mode          Opens the disk space monitors window alone.\n"
           "  -help                   Prints this text.\n"
           "\n"
           "Qt's own options (-platform, -style ...) apply as well.\n";
}

// Returns 1 and leaves the refusal untouched when the arguments are acceptable, or 0 with the
// first problem found. The first pass groups words under their options, the second checks the
// values, so an unknown option is reported before a bad port, wherever the two stand.
int CheckClientParams(int argc, char** argv, std::string* refusal)
{
    // Each option with its words, in the order given.
    std::vector<std::pair<std::string, std::vector<std::string>>> given;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        // A word with a leading dash is never a value: "-port -1" is refused as the unknown option
        // "-1".
        if (argument[0] == '-') {
            if (!IsClientOption(argument + 1)) {
                *refusal = std::string("hbkgui: unknown option ") + argument;
                return 0;
            }
            // ParseParams would join the values of a repeated option: "-port 1 -port 2" would be
            // stored as "1 2".
            for (const auto& option : given) {
                if (option.first == argument + 1) {
                    *refusal = std::string("hbkgui: the option ") + argument + " is given twice";
                    return 0;
                }
            }
            given.emplace_back(argument + 1, std::vector<std::string>());
        } else if (given.empty()) {
            *refusal = std::string("hbkgui: '") + argument + "' follows no option";
            return 0;
        } else {
            given.back().second.emplace_back(argument);
        }
    }
    for (const auto& [name, words] : given) {
        const char* placeholder = ValuePlaceholder(name.c_str());
        if (!placeholder)
            continue;
        // An empty argument still counts as a word, so -host "" passes here while a bare -host
        // does not.
        if (words.empty()) {
            *refusal = "hbkgui: the option -" + name + " needs a value: -" + name + " " + placeholder;
            return 0;
        }
        if (name != "port")
            continue;
        // One number from 1 to 65535 (0 or an empty word: none, as the
        // client's own windows pass it on).
        const std::string& port = words[0];
        // Five digits at most keep strtoul from overflowing, but still allow numbers up to 99999,
        // so the range is tested as well: 70000 passes here and is refused by the next condition.
        const bool digits = port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
        if (words.size() > 1 || !digits || (!port.empty() && strtoul(port.c_str(), nullptr, 10) > 65535)) {
            std::string typed;
            for (const std::string& word : words)
                typed += (typed.empty() ? "" : " ") + word;
            *refusal = "hbkgui: invalid port - " + typed;
            return 0;
        }
    }
    return 1;
}

int WipeCommandLinePassword(int argc, char** argv)
{
    return TRV_WipeArgumentValues(argc, argv, {"password"});
}

// Returns 0 at the first argument it cannot place; fields stored before that stay in params. A
// field that params already holds is kept and its value extended, not replaced.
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
            // Stays set until the next option, so every word after -password is skipped, not just
            // the first.
            dropping = strcmp(name, "password") == 0;
            if (dropping) {
                current.clear();
                continue;
            }
            // The field starts out empty, which is how a switch such as -reports_mode is recorded:
            // the field exists without a value.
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
        // A word ahead of the first option has no field to go to.
        if (current.empty())
            return 0;
        const char* old = params->GetField(current.c_str());
        // An unquoted value arrives as several words and is joined with single spaces: "-conf_name
        // My Config" stores "My" first, then "My Config". The joined text is a copy made before
        // DeleteField, so the old value is not read after its field is gone.
        std::string value = old && *old ? std::string(old) + " " + argument : std::string(argument);
        params->DeleteField(current.c_str());
        // The cut is made after each word, so the stored value stays within TRV_CLIENT_PARAM_MAX
        // bytes however many words follow.
        params->AddField(current.c_str(), CutParam(value).c_str(), 1);
    }
    return 1;
}
