// Test helper: a global test environment that gives the test process an
// installation key file of its own (HARBROOK_KEY_FILE, unless the
// environment names one already), as the product makes on first start: new
// secrets are only ever stored with such a key. A test executable whose
// cases store secrets registers it once (RegisterInstallationKeyEnv in one
// of its files).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "configobj/TRV_Protect.h"

class InstallationKeyEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* named = getenv(TRV_DCK_FILE_ENV);
        if (named && *named)
            return;
        char pattern[] = "/tmp/hbk_key_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            return;
        m_Dir = made;
        const std::string path = m_Dir + "/key";
        if (TRV_CreateDckFile(path.c_str()))
            setenv(TRV_DCK_FILE_ENV, path.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_Dir.empty())
            return;
        unsetenv(TRV_DCK_FILE_ENV);
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

private:
    std::string m_Dir;
};

// Registers the environment (at static initialisation of the file using it).
#define REGISTER_INSTALLATION_KEY_ENV()                                                                 \
    static ::testing::Environment* const g_InstallationKeyEnv [[maybe_unused]] =                       \
        ::testing::AddGlobalTestEnvironment(new InstallationKeyEnv)
