// Support of the result window tests: a duplicate report made by the
// utility over a small tree of known duplicate sets (the driver that
// answers the modal dialogs a command opens is the GUI tests' own).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cli/ProgramRunner.h"
#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"

// Five duplicate sets: f1..f5 in a/ and b/ (sizes 1007 .. 5007 bytes), a
// third copy of f5 and of f3 in c/, and a unique file.
inline std::string MakeFiveSetTree(const TempDir& dir)
{
    std::string tree = dir / "tree";
    for (const char* sub : {"a", "b", "c"})
        std::filesystem::create_directories(tree + "/" + sub);
    for (int i = 1; i <= 5; ++i) {
        std::string content(static_cast<size_t>(i * 1000 + 7), '\0');
        for (size_t k = 0; k < content.size(); ++k)
            content[k] = static_cast<char>((k * 31 + static_cast<size_t>(i) * 7) % 251);
        for (const char* sub : {"a", "b"}) {
            std::ofstream out(tree + "/" + sub + "/f" + std::to_string(i) + ".dat", std::ios::binary);
            out << content;
        }
        if (i == 5 || i == 3) {
            std::ofstream out(tree + "/c/" + (i == 5 ? "f5.dat" : "x3.dat"), std::ios::binary);
            out << content;
        }
    }
    std::ofstream(tree + "/a/unique.txt") << "only one of me";
    return tree;
}

// Runs the utility's duplicate search over the tree, saving the native
// report and the text report.
inline ProgramResult RunDuplicates(const std::string& tree, const std::string& qrp, const std::string& text)
{
    ProgramRun run;
    run.Args = {"-duplicates", "-dir", tree, "-save_report", qrp, "-save_text_report", text, "-quiet"};
    return RunProgram(HBK_CLI_PROGRAM, run);
}

// Runs the utility's classification over the tree (the default plug-in
// unless one is named), saving the native report and the CSV report.
inline ProgramResult RunClassify(const std::string& tree, const std::string& qrp, const std::string& csv,
                          const char* plugin = nullptr)
{
    ProgramRun run;
    run.Args = {"-classify", "-dir", tree, "-save_report", qrp, "-save_csv_report", csv, "-quiet"};
    if (plugin) {
        run.Args.push_back("-plugin");
        run.Args.push_back(plugin);
    }
    return RunProgram(HBK_CLI_PROGRAM, run);
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
