/*
 * Turns help text into a list of options and holds a parsed command line against it. AddCommand
 * builds a command's help and passes it to AddHelpText, which cuts the syntax line into words,
 * reads the headers of the usage block and hands each option found to AddOption. The first
 * definition of a name stays, so the syntax line counts before the usage block and the checked
 * command before later ones. Check then goes through the parsed fields, using IsNumberOption for
 * ranges and Closest for spelling hints; it may rewrite a field, so copies of the parameters must
 * be taken after it.
 */
#include "tool/TRV_HbkOptionTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "help/TRV_HbkUsage.h"
#include "options/TRV_ProcessOptions.h"
#include "runners/TRV_HbkRunFrame.h"
#include "tool/TRV_HbkCmd.h"

namespace {

// The options whose value is a number, with the smallest and the largest
// value their readers take. Every other option's value is a name or a path.
struct NumberOption {
    const char* Name;
    uint64_t Minimum;
    uint64_t Maximum;
};
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();
constexpr NumberOption kNumberOptions[] = {
    {"levels", 1, kMax32},           {"files_per_dir", 0, kMax32},   {"files_per_class", 0, kMax32},
    {"retry_count", 0, kMax32},
    {"retry_delay", 0, kMax32},      {"max_pending_task", 0, kMax32}, {"max_dup_set", 0, kMax32},
    {"min_wasted_space", 0, kMax64}, {"min_length", 0, kMax64},      {"l", 0, kMax32},
    {"max_database_reports", 0, kMax32},
    // Server task and command ids: a name read as 0 named another task or
    // command (deleting the first saved command).
    {"task", 0, kMax32},             {"id", 0, kMax32},
};

// The options that set a process-options setting: the setting's row gives
// the range (the scanner threads' 1 to 32 is the row's own), the utility's
// ceiling caps it (the analysis runners' workers at 64, as their help says).
struct SettingOption {
    const char* Name;
    const char* Key;
    uint32_t Ceiling;
};
constexpr SettingOption kSettingOptions[] = {
    {"scanners", TRV_PROCESS_DIR_SCAN_THREADS, UINT32_MAX},  // the row's own range
    {"streams", TRV_PROCESS_STREAM_COUNT, TRV_HBK_MAX_ANALYSIS_STREAMS},
    {"workers", TRV_PROCESS_STREAM_COUNT, TRV_HBK_MAX_ANALYSIS_STREAMS},
    // The delays' 0 to 100 ms: a longer one is refused, not cut.
    {"file_delay", TRV_PROCESS_FILE_DELAY, UINT32_MAX},
    {"block_delay", TRV_PROCESS_BLOCK_DELAY, UINT32_MAX},
};

// Options of the program itself, which every command takes.
constexpr const char* kProgramOptions[] = {"help", "-help", "v", "V", "quiet", "debug"};

// Changes ASCII letters only, whatever the locale; other bytes pass through, so names that differ
// in the case of a non-ASCII letter stay different.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

std::string Trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Whether the text starts an option: a dash and a letter.
bool IsOptionWord(const std::string& text)
{
    // The letter is required, so "-5" and "--help" are not option words. A header in the help that
    // does not begin with one dash and a letter is therefore skipped.
    return text.size() > 1 && text[0] == '-' &&
           ((text[1] >= 'a' && text[1] <= 'z') || (text[1] >= 'A' && text[1] <= 'Z'));
}

// The words of a syntax line, with "<...>" and "[ ... ]" kept whole.
std::vector<std::string> SyntaxWords(const std::string& syntax)
{
    // "<Dir> [ -levels <Max Levels> ]" gives the five words "<Dir>", "[", "-levels", "<Max
    // Levels>" and "]". The blank inside the angle brackets does not split the word, which lets
    // AddHelpText take the word after an option as its whole placeholder.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < syntax.size()) {
        if (syntax[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        if (syntax[i] == '<') {
            end = syntax.find('>', i);
            // A "<" that is never closed takes the rest of the line, so the loop still moves on
            // and ends.
            end = end == std::string::npos ? syntax.size() : end + 1;
        } else if (syntax[i] == '[') {
            // A bracket may hold options of its own ("[ ... <Dir X> -file
            // <File 1> ... ]"): only the bracket itself is the word.
            end = i + 1;
        } else {
            end = syntax.find(' ', i);
            end = end == std::string::npos ? syntax.size() : end;
        }
        words.push_back(syntax.substr(i, end - i));
        i = end;
    }
    return words;
}

// Splits "<Name | Size | Date>" into "Name", "Size" and "Date". The bar counts only with a blank
// on both sides; a placeholder without one, such as "<Max Levels>", gives an empty list, which
// Check reads as free text.
std::vector<std::string> Choices(const std::string& placeholder)
{
    std::vector<std::string> choices;
    if (placeholder.size() < 2 || placeholder.front() != '<' || placeholder.find(" | ") == std::string::npos)
        return choices;
    std::string inside = placeholder.substr(1, placeholder.size() - 2);
    size_t start = 0;
    for (;;) {
        size_t bar = inside.find(" | ", start);
        choices.push_back(Trim(inside.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            break;
        start = bar + 3;
    }
    return choices;
}

// Counts the single-character insertions, deletions and replacements that turn one text into the
// other, keeping two rows of the table instead of all of it. "cpy" and "copy" are 1 apart; two
// swapped letters, as in "dri" for "dir", cost 2. The comparison is case-sensitive, so Closest
// deals with case before it calls this.
size_t Distance(const std::string& a, const std::string& b)
{
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Accepts decimal digits only: no sign, blank or unit. The value is written only on success; the
// smallest value is left to the caller, as only the maximum is tested here.
bool ParseNumber(const std::string& text, uint64_t maximum, uint64_t* value)
{
    // The largest 64-bit number, 18446744073709551615, has 20 digits. Longer text is refused even
    // when its first digits are zeros.
    if (text.empty() || text.size() > 20)
        return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so the number cannot wrap around. With a maximum of 64, "64"
        // passes because 6 is not above (64 - 4) / 10 = 6, while "65" fails because 6 is above (64
        // - 5) / 10 = 5.
        if (number > (maximum - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    *value = number;
    return true;
}

}  // namespace

void TRV_HbkOptionTable::AddCommand(const TRV_HbkCmd* command)
{
    if (!command)
        return;
    // The help is built on a copy: the usage block of a command grows on
    // every build.
    TRV_HbkCmd copy;
    // The name and the id are what the copy carries over for the help builders; the handler is not
    // needed to build text.
    copy.SetName(command->GetName());
    copy.SetId(command->GetId());
    TRV_HbkUsage::BuildCommandSyntax(&copy);
    TRV_HbkUsage::BuildCommandUsage(&copy);
    std::vector<std::string> usage;
    TRV_ConfigObj* lines = copy.GetUsage();
    for (uint32_t i = 0; i < lines->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (lines->GetFieldByIndex(i, &field) && field && field->GetValue())
            usage.emplace_back(field->GetValue());
    }
    // Must come before AddHelpText, which clears m_First and compares the option names it meets
    // with m_Command.
    if (m_First)
        m_Command = command->GetName();
    AddHelpText(copy.GetSyntax(), usage);
}

// Reads the syntax line first and the usage block second. For the first command it also decides
// whether the command itself takes a value: a syntax line that begins with "<" makes it required,
// one that begins with "[ <" makes it optional, and a usage header of the command's own name
// overrides both.
void TRV_HbkOptionTable::AddHelpText(const std::string& syntax, const std::vector<std::string>& usage)
{
    const bool first = m_First;
    m_First = false;
    std::vector<std::string> words = SyntaxWords(syntax);
    if (first && !words.empty() && words[0].front() == '<')
        m_Argument = TRV_HBK_VALUE_REQUIRED;
    // "[ <Monitor ID> ]": a main argument that may be left out.
    else if (first && words.size() > 1 && words[0] == "[" && words[1].front() == '<')
        m_Argument = TRV_HBK_VALUE_OPTIONAL;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!IsOptionWord(words[i]))
            continue;
        // The word after an option decides its kind. Another option word, or the end of the line,
        // leaves rest empty and makes a flag; so does a closing "]", which AddOption takes for
        // neither kind of value. A lone "[" is completed to "[ ]" so that the placeholder reads as
        // a pair.
        std::string rest = i + 1 < words.size() && !IsOptionWord(words[i + 1]) ? words[i + 1] : std::string();
        if (rest == "[")
            rest = "[ ]";
        AddOption(words[i].substr(1), rest);
    }
    for (const std::string& text : usage) {
        // An option's header is a line of its own that starts with the
        // option; its description lines are indented.
        std::string line = text.substr(0, text.find('\n'));
        if (!IsOptionWord(line))
            continue;
        size_t blank = line.find(' ');
        std::string name = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
        std::string rest = blank == std::string::npos ? std::string() : Trim(line.substr(blank));
        // The command's own header describes its main argument, not an option. In the help of
        // later commands this branch is not taken, and AddOption drops a header of that name.
        if (first && name == m_Command) {
            m_Argument = rest.empty() ? TRV_HBK_VALUE_NONE
                         : rest[0] == '[' ? TRV_HBK_VALUE_OPTIONAL
                                          : TRV_HBK_VALUE_REQUIRED;
            continue;
        }
        AddOption(name, rest);
    }
}

// Ignores an empty name, the checked command's own name and a name already in the table. The last
// rule makes the order of the calls matter: whoever adds a name first decides its kind and
// choices.
void TRV_HbkOptionTable::AddOption(const std::string& name, const std::string& rest)
{
    if (name.empty() || name == m_Command || Find(name.c_str()))
        return;
    tagTRV_HBK_OPTION option;
    option.Name = name;
    if (!rest.empty() && rest[0] == '<') {
        option.Value = TRV_HBK_VALUE_REQUIRED;
        // Keeps the text up to the first ">", so for "<Max Levels> (default 3)" the placeholder is
        // "<Max Levels>". Without a ">" the length becomes 0: the placeholder and the choices are
        // then empty, though the value stays required.
        option.Placeholder = rest.substr(0, rest.find('>') + 1);
        option.Choices = Choices(option.Placeholder);
    } else if (!rest.empty() && rest[0] == '[') {
        option.Value = TRV_HBK_VALUE_OPTIONAL;
        option.Placeholder = rest;
    }
    m_Options.push_back(option);
}

// Meant to run after the commands are added: names the help has already defined are skipped here,
// whereas the reverse order would hide the help's own definition. The entry "-help" is what
// "--help" becomes once its first dash is taken off.
void TRV_HbkOptionTable::AddProgramOptions()
{
    for (const char* name : kProgramOptions) {
        if (Find(name))
            continue;
        tagTRV_HBK_OPTION option;
        option.Name = name;
        // "-help <command>" is read before any check.
        option.Value = strcmp(name, "help") == 0 || strcmp(name, "-help") == 0 ? TRV_HBK_VALUE_OPTIONAL
                                                                                : TRV_HBK_VALUE_NONE;
        m_Options.push_back(option);
    }
}

const tagTRV_HBK_OPTION* TRV_HbkOptionTable::Find(const char* name) const
{
    for (const tagTRV_HBK_OPTION& option : m_Options) {
        if (name && option.Name == name)
            return &option;
    }
    return nullptr;
}

// Looks at the process settings first, then at the fixed ranges, and gives the inclusive limits of
// the first match. Either pointer may be null; the command-line parser passes null for both
// because it only asks what kind of option it has.
int TRV_HbkOptionTable::IsNumberOption(const char* name, uint64_t* minimum, uint64_t* maximum)
{
    for (const SettingOption& option : kSettingOptions) {
        if (name && strcmp(option.Name, name) == 0) {
            const TRV_SettingRange range = TRV_HbkSettingRange(option.Key, option.Ceiling);
            if (minimum)
                *minimum = range.Minimum;
            if (maximum)
                *maximum = range.Maximum;
            return 1;
        }
    }
    for (const NumberOption& option : kNumberOptions) {
        if (name && strcmp(option.Name, name) == 0) {
            if (minimum)
                *minimum = option.Minimum;
            if (maximum)
                *maximum = option.Maximum;
            return 1;
        }
    }
    return 0;
}

// Works on the names in the table only, so an option of another command is not offered. Names
// beginning with a dash, "dir" and "file" are left out.
std::string TRV_HbkOptionTable::Suggest(const std::string& typed) const
{
    std::vector<std::string> names;
    for (const tagTRV_HBK_OPTION& option : m_Options) {
        if (!option.Name.empty() && option.Name[0] != '-' && option.Name != "dir" && option.Name != "file")
            names.push_back(option.Name);
    }
    return Closest(typed, names);
}

// Goes through the names once and tracks two candidates: the one with the fewest edits, and the
// one that begins with what was typed. On equal distance the earlier name stays. The edit
// candidate is tried first, so the prefix counts only when nothing is close enough.
std::string TRV_HbkOptionTable::Closest(const std::string& typed, const std::vector<std::string>& names)
{
    std::string name = typed;
    while (!name.empty() && name[0] == '-')
        name.erase(0, 1);
    std::string best;
    size_t bestDistance = std::string::npos;
    std::string prefixed;
    int prefixCount = 0;
    for (const std::string& candidate : names) {
        // A name in another case is the closest of all.
        size_t distance = Upper(candidate) == Upper(name) ? 0 : Distance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
        // Fewer than three typed characters would begin too many names to mean one of them.
        if (name.size() >= 3 && candidate.compare(0, name.size(), name) == 0) {
            prefixed = candidate;
            ++prefixCount;
        }
    }
    // The distance must also be below the typed length, or a short text could turn into an
    // unrelated name: two letters allow one edit, and one letter allows only a change of case.
    if (!best.empty() && bestDistance <= 2 && bestDistance < name.size())
        return best;
    // "ana" is 4 edits from "analyze" but finds it as a prefix, provided no other name in the list
    // begins with "ana".
    return prefixCount == 1 ? prefixed : std::string();
}

// Goes on after a fault, so one run prints the faults of all the fields and the help hint once at
// the end. A null params gives 0 without a message.
int TRV_HbkOptionTable::Check(TRV_ConfigObj* params) const
{
    if (!params)
        return 0;
    int valid = 1;
    for (uint32_t i = 0; i < params->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!params->GetFieldByIndex(i, &field) || !field || !field->GetName())
            continue;
        const std::string name = field->GetName();
        const std::string value = field->GetValue() ? field->GetValue() : "";
        // Relies on the command being the first field, as Run does. Only a value given to a
        // command that takes none is refused here.
        if (i == 0) {
            // A missing main argument is the handler's to report, with its
            // own line.
            if (m_Argument == TRV_HBK_VALUE_NONE && !value.empty()) {
                printf("The command '-%s' takes no value: '%s'.\n", name.c_str(), value.c_str());
                if (Find("dir"))
                    printf("Input directories follow -dir and input files follow -file.\n");
                valid = 0;
            }
            continue;
        }
        const tagTRV_HBK_OPTION* option = Find(name.c_str());
        if (!option) {
            printf("The command '-%s' has no option '-%s'.\n", m_Command.c_str(), name.c_str());
            std::string suggestion = Suggest(name);
            if (!suggestion.empty())
                printf("Did you mean '-%s'?\n", suggestion.c_str());
            valid = 0;
            continue;
        }
        // A stray value after a flag is accepted and left in the field.
        if (option->Value == TRV_HBK_VALUE_NONE)
            continue;
        if (value.empty()) {
            if (option->Value == TRV_HBK_VALUE_REQUIRED) {
                printf("The option '-%s' needs a value: -%s %s\n", name.c_str(), name.c_str(),
                       option->Placeholder.c_str());
                valid = 0;
            }
            continue;
        }
        uint64_t minimum = 0;
        uint64_t maximum = 0;
        // Number options end here, before the choices are looked at. Both limits are inclusive, so
        // "-levels 1" passes and "-levels 0" is refused.
        if (IsNumberOption(name.c_str(), &minimum, &maximum)) {
            uint64_t number = 0;
            if (!ParseNumber(value, maximum, &number) || number < minimum) {
                if (maximum < kMax32)
                    printf("The option '-%s' takes a whole number from %llu to %llu, not '%s'.\n", name.c_str(),
                           static_cast<unsigned long long>(minimum), static_cast<unsigned long long>(maximum),
                           value.c_str());
                else
                    printf("The option '-%s' takes a whole number of %llu or more, not '%s'.\n", name.c_str(),
                           static_cast<unsigned long long>(minimum), value.c_str());
                valid = 0;
            }
            continue;
        }
        if (!option->Choices.empty()) {
            // Synchronization modes are case-sensitive: the runner refuses
            // any other spelling with its own message.
            const bool exactCase = name == "sync_mode";
            const std::string* match = nullptr;
            for (const std::string& choice : option->Choices) {
                if (exactCase ? choice == value : Upper(choice) == Upper(value))
                    match = &choice;
            }
            // Accepted here although nothing matched, which leaves the refusal to the runner.
            if (!match && exactCase)
                continue;
            if (!match) {
                std::string list;
                for (const std::string& choice : option->Choices)
                    list += (list.empty() ? "" : ", ") + choice;
                printf("The option '-%s' takes one of %s, not '%s'.\n", name.c_str(), list.c_str(), value.c_str());
                valid = 0;
            } else if (*match != value) {
                // Later readers can then compare the value exactly: with the choices "Name" and
                // "Size", a typed "size" is stored as "Size".
                field->SetValue(match->c_str());
            }
        }
    }
    if (!valid)
        printf("Use 'harbrook -help %s' for the options of this command.\n\n", m_Command.c_str());
    return valid;
}
