// Test helpers of the service functions: a fixture that points them at a
// stand-in for systemctl and a unit directory of its own, put back when the
// test ends.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "libhbk/SizeTestSupport.h"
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
  daemon-reload) ;;
  *) exit 2;;
esac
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
        m_Saved = TRV_HbkGetServiceSettings();
        tagTRV_SERVICE_SETTINGS settings;
        settings.UnitDir = m_Dir / "units";
        settings.Systemctl = stub;
        TRV_HbkSetServiceSettings(settings);
    }
    void TearDown() override { TRV_HbkSetServiceSettings(m_Saved); }

    std::string Log() { return ReadText(m_Dir / "state/log"); }
    void ClearLog() { std::filesystem::remove(m_Dir / "state/log"); }
    void Fail(const std::string& verb) { m_Dir.WriteFile("state/fail-" + verb, ""); }
    std::string Unit(const std::string& name = "harbrook-server")
    {
        return ReadText(m_Dir / ("units/" + name + ".service"));
    }

    TempDir m_Dir;
    tagTRV_SERVICE_SETTINGS m_Saved;
};

