// The saved commands that change files by their settings, for the
// read-only mode's tables of the server tests: each as command XML over its
// own directory ("src" with three files; a duplicates search: three pairs),
// and the tree's files to compare.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace read_only_test {

// A saved command whose settings make it change files, over its own
// directory: "src" with three files (a duplicates search: three pairs).
struct ChangingSetting {
    const char* Name;
    std::function<std::string(const std::string& name, const std::string& dir)> Body;
    bool Pairs;
};

inline std::string InputsOf(const std::string& dir)
{
    return "  <inputs mode='SAVED-LIST'><dir>" + dir + "/src</dir></inputs>\n";
}

inline const std::vector<ChangingSetting>& ChangingSettings()
{
    static const std::vector<ChangingSetting> rows = {
        {"delete", [](const std::string& n, const std::string& d) {
             return "<delete name='" + n + "'>\n" + InputsOf(d) + "</delete>\n";
         }, false},
        {"compression with do-move", [](const std::string& n, const std::string& d) {
             return "<zip name='" + n + "'>\n" + InputsOf(d) + "  <dest>" + d +
                    "/out.zip</dest>\n  <process><do-move>yes</do-move></process>\n</zip>\n";
         }, false},
        {"classification action MOVE", [](const std::string& n, const std::string& d) {
             return "<classify name='" + n + "'>\n" + InputsOf(d) +
                    "  <plugin>Default File Classification Plugin</plugin>\n  <action type='MOVE'>" + d +
                    "/dest</action>\n</classify>\n";
         }, false},
        {"classification action EXECUTE", [](const std::string& n, const std::string& d) {
             return "<classify name='" + n + "'>\n" + InputsOf(d) +
                    "  <plugin>Default File Classification Plugin</plugin>\n  <action type='EXECUTE'>/bin/rm</action>\n"
                    "</classify>\n";
         }, false},
        {"search result action CUSTOM-COMMAND", [](const std::string& n, const std::string& d) {
             return "<search name='" + n + "'>\n" + InputsOf(d) +
                    "  <actions><action enable='1' trigger='0' type='CUSTOM-COMMAND'>/usr/bin/touch " + d +
                    "/src/ran</action></actions>\n</search>\n";
         }, false},
        {"duplicates removal executed", [](const std::string& n, const std::string& d) {
             return "<duplicates name='" + n + "'>\n" + InputsOf(d) +
                    "  <actions mode='EXECUTE'>\n    <action>\n      <original mode='MTIME'>NEWEST</original>\n"
                    "      <do>DELETE</do>\n    </action>\n  </actions>\n</duplicates>\n";
         }, true},
    };
    return rows;
}

// The files of the row's tree, in order.
inline std::vector<std::string> TreeFiles(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir + "/src", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file())
            names.push_back(it->path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes the setting's tree in dir (with an empty "dest"); its files.
inline std::vector<std::string> MakeChangingTree(const ChangingSetting& setting, const std::string& dir)
{
    std::filesystem::create_directories(dir + "/src/a");
    std::filesystem::create_directories(dir + "/src/b");
    std::filesystem::create_directories(dir + "/dest");
    for (int i = 0; i < 3; ++i) {
        const std::string text = "content " + std::to_string(i) + std::string(200, 'x');
        std::ofstream(dir + "/src/a/" + std::to_string(i) + ".txt") << text;
        if (setting.Pairs)
            std::ofstream(dir + "/src/b/" + std::to_string(i) + ".txt") << text;
    }
    return TreeFiles(dir);
}

}  // namespace read_only_test
