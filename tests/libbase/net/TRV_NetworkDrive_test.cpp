#include "net/TRV_NetworkDrive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

std::string ReadDriveFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drives under a test directory, mounted by a stand-in that records its
// arguments and what the credentials file holds, with its mode.
class NetworkDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Base = m_Dir / "mnt";
        TRV_SetNetworkDriveBase(m_Base.c_str());
        m_Record = m_Dir / "record";
        m_Program = m_Dir.WriteFile("mount-stand-in",
                                    "#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > '" + m_Record + "'\n"
                                    "case \"$4\" in credentials=*) f=\"${4#credentials=}\";"
                                    " stat -c '%a' \"$f\" >> '" + m_Record + "'; cat \"$f\" >> '" + m_Record + "';;\n"
                                    "esac\n"
                                    "exit ${STAND_IN_EXIT:-0}\n");
        chmod(m_Program.c_str(), 0700);
        TRV_SetNetworkMountProgram(m_Program.c_str());
    }
    void TearDown() override
    {
        TRV_SetNetworkDriveBase(nullptr);
        TRV_SetNetworkMountProgram(nullptr);
        unsetenv("STAND_IN_EXIT");
    }

    TempDir m_Dir;
    std::string m_Base;
    std::string m_Record;
    std::string m_Program;
};

TEST_F(NetworkDriveTest, SharesAndMountNamesAreCheckedBeforeAnythingRuns)
{
    struct ShareCase {
        const char* Given;
        const char* Normalized;  // null: refused
    };
    const ShareCase shares[] = {
        {"//files/projects", "//files/projects"},
        {"\\\\files\\projects\\2026", "//files/projects/2026"},
        {"//10.0.0.5/share/", "//10.0.0.5/share"},
        {"files/projects", nullptr},
        {"//files", nullptr},
        {"//-oexec/share", nullptr},
        {"//files/-ouid=0", nullptr},
        {"//files/a,uid=0", nullptr},
        {"//files/share/../etc", nullptr},
        {"//bad host/share", nullptr},
        {"//files/line\nfeed", nullptr},
    };
    for (const ShareCase& c : shares) {
        SCOPED_TRACE(c.Given);
        std::string share;
        EXPECT_EQ(TRV_NormalizeShareName(c.Given, &share), c.Normalized ? 1 : 0);
        if (c.Normalized) {
            EXPECT_EQ(share, c.Normalized);
        }
    }
    struct MountCase {
        const char* Local;
        std::string Point;  // empty: refused
    };
    const MountCase mounts[] = {
        {"H", m_Base + "/H"},
        {"H:", m_Base + "/H"},
        {"projects_2", m_Base + "/projects_2"},
        {"", m_Base + "/files/projects"},
        {"../etc", ""},
        {"a/b", ""},
        {".", ""},
        {"x y", ""},
        {"/etc", ""},
    };
    for (const MountCase& c : mounts) {
        SCOPED_TRACE(c.Local);
        std::string point;
        EXPECT_EQ(TRV_GetNetworkDriveMountPoint(c.Local, "//files/projects", &point), c.Point.empty() ? 0 : 1);
        if (!c.Point.empty()) {
            EXPECT_EQ(point, c.Point);
        }
    }
    uint32_t error = 0;
    EXPECT_EQ(TRV_ConnectNetworkDrive("H", "//files/-oexec", "", "", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(TRV_ConnectNetworkDrive("H", "//files/share", "bob", "pw\nusername=root", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_FALSE(std::filesystem::exists(m_Record));
}

TEST_F(NetworkDriveTest, CredentialsReachTheMountProgramOnlyThroughAPrivateFile)
{
    uint32_t error = 7;
    ASSERT_EQ(TRV_ConnectNetworkDrive("H", "\\\\files\\projects", "bob", "s3cret pass", &error), 1);
    EXPECT_EQ(error, 0u);
    const std::string record = ReadDriveFile(m_Record);
    std::istringstream lines(record);
    std::string share, point, dashO, options, mode, user, password;
    std::getline(lines, share);
    std::getline(lines, point);
    std::getline(lines, dashO);
    std::getline(lines, options);
    std::getline(lines, mode);
    std::getline(lines, user);
    std::getline(lines, password);
    EXPECT_EQ(share, "//files/projects");
    EXPECT_EQ(point, m_Base + "/H");
    EXPECT_EQ(dashO, "-o");
    ASSERT_EQ(options.rfind("credentials=", 0), 0u) << options;
    // The password is in the file's text only, never among the arguments.
    EXPECT_EQ(record.find("s3cret"), record.find("password=s3cret") + 9);
    EXPECT_EQ(record.find("s3cret", record.find("s3cret") + 1), std::string::npos);
    EXPECT_EQ(mode, "600");
    EXPECT_EQ(user, "username=bob");
    EXPECT_EQ(password, "password=s3cret pass");
    EXPECT_TRUE(std::filesystem::is_directory(m_Base + "/H"));
    // The credentials file and its directory are gone.
    EXPECT_FALSE(std::filesystem::exists(options.substr(12)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(options.substr(12)).parent_path()));

    // Without an account the share is mounted as a guest.
    ASSERT_EQ(TRV_ConnectNetworkDrive("", "//files/public", "", "", &error), 1);
    EXPECT_EQ(ReadDriveFile(m_Record), "//files/public\n" + m_Base + "/files/public\n-o\nguest\n");

    // A mount that fails is an error with the program's words reported.
    setenv("STAND_IN_EXIT", "32", 1);
    ReportCapture capture;
    EXPECT_EQ(TRV_ConnectNetworkDrive("K", "//files/other", "", "", &error), 0);
    EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
    EXPECT_TRUE(capture.Contains("Cannot mount //files/other on " + m_Base + "/K (exit code 32)"));
}

TEST_F(NetworkDriveTest, OnlyDrivesBelowTheBaseAreUnmountedAndFreeNamesAreListed)
{
    uint32_t error = 0;
    EXPECT_EQ(TRV_DisconnectNetworkDrive("H", 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_DisconnectNetworkDrive("/", 1, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_DisconnectNetworkDrive("/proc", 1, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    TRV_ConfigObj letters("DiskLetters", nullptr);
    ASSERT_EQ(TRV_GetAvailableDiskLetters(&letters), 1);
    EXPECT_EQ(letters.GetFieldCount(), 26u);
    EXPECT_STREQ(letters.GetField("H"), (m_Base + "/H").c_str());
}

}  // namespace
