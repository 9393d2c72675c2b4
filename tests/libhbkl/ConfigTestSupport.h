// Test helpers of the configuration tests: a fixture whose product,
// program-data, daemon and per-user places (HARBROOK_CONF_DIR,
// HARBROOK_DATA_DIR, HARBROOK_STATE_DIR, XDG_CONFIG_HOME, HOME) are fresh
// temporary directories, put back when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "support/TempDir.h"

// Sets (or with null unsets) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        const char* old = getenv(name);
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_Name;
    bool m_Had = false;
    std::string m_Old;
};

class ConfigPlacesTest : public ::testing::Test {
protected:
    ConfigPlacesTest()
        : m_ConfDir(m_Root / "etc"),
          m_DataDir(m_Root / "share"),
          m_StateDir(m_Root / "var"),
          m_Home(m_Root / "home"),
          m_XdgDir(m_Root / "home/.config"),
          m_Conf("HARBROOK_CONF_DIR", m_ConfDir.c_str()),
          m_Data("HARBROOK_DATA_DIR", m_DataDir.c_str()),
          m_State("HARBROOK_STATE_DIR", m_StateDir.c_str()),
          m_HomeEnv("HOME", m_Home.c_str()),
          m_Xdg("XDG_CONFIG_HOME", m_XdgDir.c_str())
    {
        for (const std::string& dir : {m_ConfDir, m_DataDir + "/plugins", m_DataDir + "/templates", m_Home})
            std::filesystem::create_directories(dir);
    }

    // The user's configuration directory (XDG_CONFIG_HOME/Harbrook).
    std::string UserDir() const { return m_XdgDir + "/Harbrook"; }

    // The direct children of a configuration object, in order.
    static std::vector<std::string> FieldNames(const TRV_ConfigObj& object)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < object.GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (object.GetFieldByIndex(i, &field))
                names.push_back(field->GetName());
        }
        return names;
    }

    static uint32_t Mode(const std::string& path)
    {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFFFFFu;
    }

    TempDir m_Root;
    std::string m_ConfDir;
    std::string m_DataDir;
    std::string m_StateDir;
    std::string m_Home;
    std::string m_XdgDir;
    ScopedEnv m_Conf;
    ScopedEnv m_Data;
    ScopedEnv m_State;
    ScopedEnv m_HomeEnv;
    ScopedEnv m_Xdg;
};
