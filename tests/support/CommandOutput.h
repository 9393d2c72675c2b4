// Runs a shell command line in a test and gives what it wrote to standard
// output (tools that read our files back: unzip, python3, xmllint ...).
#pragma once

#include <cstdio>
#include <string>

inline std::string CommandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}
