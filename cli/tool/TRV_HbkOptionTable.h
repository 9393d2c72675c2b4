// TRV_HbkOptionTable: the options one command takes, read from its own help
// (the syntax line and the option headers of the usage block), so that what
// the program accepts is what "harbrook -help <command>" shows. A header
// "-name" is a flag, "-name <...>" needs a value, "-name [ ... ]" may have
// one; a value written "<A | B | C>" is one of those names. Check reads a
// parsed command line against the table: an option the command does not
// take, a missing value, a number or a name that is not valid is a usage
// error that names the option. Built for one check on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRV_ConfigObj;
class TRV_HbkCmd;

// What an option's value may be.
constexpr uint32_t TRV_HBK_VALUE_NONE = 0;      // a flag: a value is ignored
constexpr uint32_t TRV_HBK_VALUE_OPTIONAL = 1;  // "[ ... ]"
constexpr uint32_t TRV_HBK_VALUE_REQUIRED = 2;  // "<...>"

struct tagTRV_HBK_OPTION {
    std::string Name;         // without the dash
    uint32_t Value = TRV_HBK_VALUE_NONE;
    std::string Placeholder;  // as the help writes it: "<Max Levels>"
    std::vector<std::string> Choices;
};

class TRV_HbkOptionTable {
public:
    // Adds the options of the command's help: its syntax line and usage
    // block are built on a copy, so the command itself is not changed. The
    // first command added is the one checked; its own value is its main
    // argument when the syntax line begins with "<...>" or the usage block
    // has a header of its own name. Later commands (the operations a saved
    // command may run) add their options only.
    void AddCommand(const TRV_HbkCmd* command);
    // Reads one syntax line and the lines of a usage block.
    void AddHelpText(const std::string& syntax, const std::vector<std::string>& usage);
    // Options every command takes: the help, the version, -quiet and -debug.
    void AddProgramOptions();

    const tagTRV_HBK_OPTION* Find(const char* name) const;
    const std::vector<tagTRV_HBK_OPTION>& GetOptions() const { return m_Options; }
    // How the command's own field may hold a value.
    uint32_t GetArgument() const { return m_Argument; }

    // Checks every field of params (the first is the command itself). A
    // value naming one of an option's choices in another case is rewritten
    // as the help writes it. Prints one line per fault and the help hint;
    // 1 when the command line is valid.
    int Check(TRV_ConfigObj* params) const;

    // 1 when the option's value is a whole number, with the smallest and
    // the largest its reader takes; 0 for a name or a path.
    static int IsNumberOption(const char* name, uint64_t* minimum, uint64_t* maximum);
    // The option of the table closest to a mistyped name ("" when none is
    // close).
    std::string Suggest(const std::string& name) const;
    // The name of the list closest to a mistyped one (leading dashes aside):
    // the same name in another case, else one at most two edits away, else
    // the only one that begins with it; "" when none is close.
    static std::string Closest(const std::string& typed, const std::vector<std::string>& names);

private:
    std::string m_Command;
    uint32_t m_Argument = TRV_HBK_VALUE_NONE;
    bool m_First = true;
    std::vector<tagTRV_HBK_OPTION> m_Options;

    void AddOption(const std::string& name, const std::string& rest);
};
