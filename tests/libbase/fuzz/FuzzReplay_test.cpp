// Replays the saved reproducers of the libbase fuzz targets through the
// harnesses' own entry functions: each must be read (or refused) without
// fault.
#include <gtest/gtest.h>

#include "fuzz/targets/ConfigTextTarget.h"
#include "fuzz/targets/NetMessageTarget.h"
#include "fuzz/targets/XmlTarget.h"
#include "support/FuzzReplay.h"

using test_support::ReplayFuzzCorpus;

TEST(FuzzReplay, ConfigText)
{
    ReplayFuzzCorpus("config_text", hbk_fuzz::FuzzConfigText);
}

TEST(FuzzReplay, Xml)
{
    ReplayFuzzCorpus("xml", hbk_fuzz::FuzzXml);
}

TEST(FuzzReplay, NetMessage)
{
    ReplayFuzzCorpus("net_message", hbk_fuzz::FuzzNetMessage);
}
