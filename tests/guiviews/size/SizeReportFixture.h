// The disk space report the window tests look at: a small tree of known
// sizes analysed by the utility into a native report and its text, CSV,
// XML and HTML reports, loaded back.
#pragma once

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "size/TRV_SizeReport.h"
#include "support/TempDir.h"
#include "text/TRV_String.h"

namespace space_test {

inline void WriteFile(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a report without those that carry the time it was written,
// and without the run's status: the utility writes its native report file
// before the run's status is set, so a report loaded from that file has
// none.
inline std::vector<std::string> StableLines(const std::string& text)
{
    // The HTML page's heading names the moment it was written.
    static const std::regex kWrittenAt("^<td></td><td align=right>[0-9-]+ [0-9:]+</td>$");
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("Date") != std::string::npos || line.find("Time") != std::string::npos ||
            line.find("Status") != std::string::npos || line.find("<status>") != std::string::npos ||
            line.find("<date>") != std::string::npos || line.find("<time>") != std::string::npos ||
            std::regex_search(line, kWrittenAt))
            continue;
        lines.push_back(line);
    }
    return lines;
}

inline std::string SizeText(uint64_t bytes)
{
    char text[64];
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

// A tree of known sizes, analysed by the utility into a native report and a
// text report.
struct SizeReportFixture : ::testing::Test {
    TempDir Dir;
    std::string Root;
    TRV_HbkConfig Config{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};
    TRV_SizeReport Report{&Config, &User, nullptr};

    void SetUp() override
    {
        Root = Dir.Path() + "/data";
        std::system(("mkdir -p " + Root + "/alpha " + Root + "/beta/gamma " + Root + "/empty").c_str());
        WriteFile(Root + "/alpha/one.bin", 100);
        WriteFile(Root + "/alpha/two.bin", 2000);
        WriteFile(Root + "/alpha/three.bin", 30000);
        WriteFile(Root + "/beta/gamma/four.bin", 5000);
        WriteFile(Root + "/beta/gamma/five.bin", 7);
        WriteFile(Root + "/top.txt", 12345);
        const std::string command = "HOME=" + Dir.Path() + " HARBROOK_STATE_DIR=" + Dir.Path() + " " +
                                    HBK_CLI_PROGRAM + " -analyze -dir " + Root + " -save_report " + Dir.Path() +
                                    "/space.qrp -save_text_report " + Dir.Path() + "/utility.txt -save_csv_report " + Dir.Path() +
                                    "/utility.csv -save_xml_report " + Dir.Path() + "/utility.xml -save_html_report " +
                                    Dir.Path() + "/utility.html -quiet > " +
                                    Dir.Path() + "/out.txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(Dir.Path() + "/out.txt");
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir.Path() + "/space.qrp").c_str(), 1, nullptr, &error), 1) << error;
    }

};

}  // namespace space_test
