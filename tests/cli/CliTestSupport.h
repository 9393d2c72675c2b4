// Helpers of the command-line utility's tests: a private environment for
// the configuration files (the user configuration, the state directory and
// an empty product configuration directory under one temporary directory),
// in this process or for runs of the real program, and a tool whose
// "Params" and context come from an argument list.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "configobj/TRV_Field.h"
#include "support/TempDir.h"
#include "tool/TRV_HbkTool.h"

// Points the configuration places of this process at a temporary directory.
class CliEnvironment {
public:
    CliEnvironment()
    {
        std::filesystem::create_directories(m_Dir / "conf");
        setenv("XDG_CONFIG_HOME", (m_Dir / "config").c_str(), 1);
        setenv("HOME", m_Dir.Path().c_str(), 1);
        setenv("HARBROOK_STATE_DIR", (m_Dir / "state").c_str(), 1);
        setenv("HARBROOK_CONF_DIR", (m_Dir / "conf").c_str(), 1);
    }
    const TempDir& Dir() const { return m_Dir; }

private:
    TempDir m_Dir;
};

// A test that runs the real program as a user would, with its configuration
// places in the test's own directory: "config" (the user configuration),
// "home", "state" (reports and the report database) and an empty "conf".
// Base is the gtest fixture it extends (a parameterised one too).
template <class Base = ::testing::Test>
class ProgramTestOf : public Base {
protected:
    ProgramTestOf()
    {
        std::filesystem::create_directories(m_Dir / "conf");
        std::filesystem::create_directories(m_Dir / "home");
        m_Env = {{"XDG_CONFIG_HOME", m_Dir / "config"},
                 {"HOME", m_Dir / "home"},
                 {"HARBROOK_STATE_DIR", m_Dir / "state"},
                 {"HARBROOK_CONF_DIR", m_Dir / "conf"}};
    }

    // Runs the program with the arguments; with interruptAfter, Ctrl-C is
    // sent once that text was printed.
    // beforeInterrupt runs once the text was printed, before the signal.
    ProgramResult Run(const std::vector<std::string>& args, const std::string& interruptAfter = "",
                      const std::function<void()>& beforeInterrupt = {})
    {
        ProgramRun run;
        run.Args = args;
        run.Env = m_Env;
        run.InterruptAfter = interruptAfter;
        run.BeforeInterrupt = beforeInterrupt;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    TempDir m_Dir;
    std::map<std::string, std::string> m_Env;
};
using ProgramTest = ProgramTestOf<>;

// Whether the program's output holds the text.
inline bool Has(const std::string& output, const std::string& text)
{
    return output.find(text) != std::string::npos;
}

// Writes a file with its directories.
inline void WriteFile(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Parses the arguments (the program name is added) into the tool.
inline int ParseArgs(TRV_HbkTool* tool, const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"harbrook"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return tool->ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The names of "Params" in order, each as "name=value".
inline std::vector<std::string> ParamsText(TRV_HbkTool* tool)
{
    std::vector<std::string> fields;
    TRV_ConfigObj* params = tool->GetParams();
    for (uint32_t i = 0; i < params->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (params->GetFieldByIndex(i, &field) && field)
            fields.push_back(std::string(field->GetName()) + "=" + (field->GetValue() ? field->GetValue() : ""));
    }
    return fields;
}

// The item names of a named list.
inline std::vector<std::string> Names(TRV_List<uint32_t>* list)
{
    std::vector<std::string> names;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        names.emplace_back(node->m_Name ? node->m_Name : "");
    return names;
}
