// Test helpers of the service functions: a fixture that points them at
// stand-ins for systemctl and useradd, a unit directory and a state
// directory of its own, and the test's own user as the service account, put
// back when the test ends. No test creates a real account.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fs/TRV_Users.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "reportstore/TRV_HbkService.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

// A stand-in for systemctl: it logs every call and keeps the units' states
// as files in its state directory. A file "fail-<verb>" there makes that
// verb fail.
inline const char* const kSystemctlStub = R"STUB(#!/bin/sh
S="@STATE@"
U="@UNITS@"
echo "$*" >> "$S/log"
eval last=\${$#}
[ -f "$S/fail-$1" ] && exit 1
case "$1" in
  --version) echo "systemd 252 (stub)";;
  show)
    if [ -f "$U/$last" ]; then echo "LoadState=loaded"; else echo "LoadState=not-found"; fi
    if [ -f "$S/$last.active" ]; then echo "ActiveState=$(cat "$S/$last.active")"; else echo "ActiveState=inactive"; fi;;
  start) echo active > "$S/$last.active";;
  stop) rm -f "$S/$last.active";;
  enable) touch "$S/$last.enabled";;
  disable) rm -f "$S/$last.enabled";;
  daemon-reload|show-environment) ;;
  *) exit 2;;
esac
exit 0
)STUB";

// A stand-in for useradd: it logs its arguments, one call a line, and
// creates nothing. A file "fail-useradd" in the state directory makes it
// fail.
inline const char* const kUserAddStub = R"STUB(#!/bin/sh
S="@STATE@"
echo "$*" >> "$S/useradd.log"
[ -f "$S/fail-useradd" ] && exit 9
exit 0
)STUB";

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_Dir / "state");
        std::filesystem::create_directories(m_Dir / "units");
        std::string script = kSystemctlStub;
        script.replace(script.find("@STATE@"), 7, m_Dir / "state");
        script.replace(script.find("@UNITS@"), 7, m_Dir / "units");
        const std::string stub = m_Dir.WriteFile("systemctl", script);
        chmod(stub.c_str(), 0755);
        std::string userAdd = kUserAddStub;
        userAdd.replace(userAdd.find("@STATE@"), 7, m_Dir / "state");
        const std::string userAddStub = m_Dir.WriteFile("useradd", userAdd);
        chmod(userAddStub.c_str(), 0755);
        m_Saved = TRV_HbkGetServiceSettings();
        tagTRV_SERVICE_SETTINGS settings;
        settings.UnitDir = m_Dir / "units";
        settings.Systemctl = stub;
        settings.UserAdd = userAddStub;
        char user[256] = "";
        ASSERT_EQ(TRV_GetUserName(user, sizeof(user)), 1);
        settings.User = user;
        TRV_HbkSetServiceSettings(settings);
    }
    void TearDown() override { TRV_HbkSetServiceSettings(m_Saved); }

    std::string Log() { return ReadText(m_Dir / "state/log"); }
    std::string UserAddLog()
    {
        return std::filesystem::exists(m_Dir / "state/useradd.log") ? ReadText(m_Dir / "state/useradd.log") : "";
    }
    void SetUser(const std::string& user)
    {
        tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
        settings.User = user;
        TRV_HbkSetServiceSettings(settings);
    }
    void ClearLog() { std::filesystem::remove(m_Dir / "state/log"); }
    void Fail(const std::string& verb) { m_Dir.WriteFile("state/fail-" + verb, ""); }
    std::string Unit(const std::string& name = "harbrook-server")
    {
        return ReadText(m_Dir / ("units/" + name + ".service"));
    }

    TempDir m_Dir;
    // The service's state directory; not created beforehand.
    ScopedEnv m_StateDir{"HARBROOK_STATE_DIR", (m_Dir / "var/lib/harbrook").c_str()};
    tagTRV_SERVICE_SETTINGS m_Saved;
};

