// -hash as a user runs it: one signature per file, empty files included,
// the same digests sha256sum gives, and the native report file.
#include "runners/TRV_HbkHashRunner.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "configobj/TRV_StringStor.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The lines of harbrook's listing ("index DIGEST name") as sha256sum writes
// them ("digest  name"), sorted.
std::vector<std::string> ListingAsSha256sum(const std::string& output, const std::string& root)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" " + root + "/");
        if (at == std::string::npos || line.empty() || !isdigit(static_cast<unsigned char>(line[0])))
            continue;
        std::istringstream fields(line.substr(0, at));
        std::string index;
        std::string digest;
        fields >> index >> digest;
        std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return tolower(c); });
        lines.push_back(digest + "  " + line.substr(at + 1));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Sha256sumLines(const std::vector<std::string>& paths)
{
    std::string command = "sha256sum";
    for (const std::string& path : paths)
        command += " '" + path + "'";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[8192];
    while (fgets(buffer, sizeof(buffer), pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

class HashProgramTest : public ProgramTest {};

TEST_F(HashProgramTest, ListingMatchesSha256sumAndTheReportIsSaved)
{
    const std::string root = m_Dir / "tree";
    std::vector<std::string> paths;
    for (const char* name : {"a.txt", "empty", "sub/b c.txt", "sub/empty too"}) {
        WriteFile(root + "/" + name, std::string(name).find("empty") == std::string::npos ? name : "");
        paths.push_back(root + "/" + name);
    }
    const std::string report = m_Dir / "hash.qrp";
    ProgramResult result = Run({"-hash", "-dir", root, "-save_report", report});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Operation Successfully Completed")) << result.Output;
    const std::vector<std::string> expected = Sha256sumLines(paths);
    ASSERT_EQ(expected.size(), paths.size());
    EXPECT_EQ(ListingAsSha256sum(result.Output, root), expected) << result.Output;
    // The native report file begins with its state object of type 207.
    uint32_t error = 0;
    TRV_StringStor store;
    ASSERT_EQ(store.Open(report.c_str(), &error), 1);
    std::string first;
    std::string all;
    while (store.GetNextString(first))
        all += first + "\n";
    EXPECT_TRUE(Has(all, "FileType")) << all;
    EXPECT_TRUE(Has(all, "207")) << all;

    // Without listing, another type; an input that does not exist fails.
    const std::string csv = m_Dir / "hash.csv";
    result = Run({"-hash", "-dir", root, "-signature_type", "MD5", "-no_results", "-save_csv_report", csv});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(Has(result.Output, root + "/a.txt")) << result.Output;
    std::ifstream in(csv);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(text, "\nMD5s:\n\n")) << text;
    EXPECT_TRUE(Has(text, ",\"" + root + "/sub/b c.txt\"\n") || Has(text, "," + root + "/sub/b c.txt\n")) << text;
    result = Run({"-hash", "-dir", m_Dir / "missing"});
    EXPECT_NE(result.ExitCode, 0) << result.Output;
}

// A file that cannot be read is listed with its cause: a link whose target
// is gone says so, a missing file names the error.
TEST_F(HashProgramTest, AnUnreadableFileIsListedWithItsCause)
{
    const std::string tree = m_Dir / "tree";
    WriteFile(tree + "/kept.txt", "kept");
    fs::create_symlink(m_Dir / "gone", tree + "/dangling");
    ProgramResult result = Run({"-hash", "-dir", tree});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Access Error: the symbolic link's target does not exist " + tree +
                                       "/dangling\n"))
        << result.Output;
}
