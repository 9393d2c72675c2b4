#include "common/TRV_UserMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TRV_Errors.h"

namespace {

struct Case {
    const char* Given;
    const char* Shown;
};

// What the libraries report, and what a person reads for it.
const Case kCases[] = {
    // The class and method go; the sentence starts with a capital.
    {"TRV_HarbrookAgent::GetDirectory: the path is outside the directories of this server - /",
     "The path is outside the directories of this server - /"},
    {"TRV_HttpClient::DownloadResourcePhp: invalid server or URL", "Invalid server or URL"},
    // An error number becomes its description.
    {"TRV_ConfigObj::Load: Cannot open file (ERR:100113) - /home/u/.config/x.qly",
     "Cannot open file (Path or file not found) - /home/u/.config/x.qly"},
    {"Cannot save log file (ERR:100109) - /root/a.txt", "Cannot save log file (Access denied) - /root/a.txt"},
    {"Cannot connect network share (//host/share ERR:100119).",
     "Cannot connect network share (//host/share: Invalid parameters)."},
    // Said once where the text already gives the description.
    {"Cannot connect to the specified network share.\nInvalid parameters (ERR:100119)",
     "Cannot connect to the specified network share.\nInvalid parameters"},
    // An unknown or empty number leaves nothing behind.
    {"Cannot export reports (ERR:0)", "Cannot export reports"},
    {"Cannot export reports (ERR:199999)", "Cannot export reports"},
    // Each line of a longer message.
    {"Cannot load report.\nTRV_HbkReport::Load: invalid file type - 9", "Cannot load report.\nInvalid file type - 9"},
    {"TRV_HbkOptionsTabUsers::EditUser(): invalid user id - 4", "Invalid user id - 4"},
    // The user's words stay as they are: a path with colons, a time, a URL.
    {"Connected to Harbrook Server v16.8.24 - 127.0.0.1:9000", "Connected to Harbrook Server v16.8.24 - 127.0.0.1:9000"},
    {"Started at 10:20:30", "Started at 10:20:30"},
    {"Open https://example.org/a::b", "Open https://example.org/a::b"},
    {"lower case text stays", "lower case text stays"},
    {"", ""},
    // Nothing but names: the text stays whole rather than empty.
    {"TRV_X::Y: ", "TRV_X::Y: "},
};

TEST(UserMessage, LibraryMessagesReadAsTheUsersWords)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Given);
        EXPECT_EQ(TRV_UserMessage(QString::fromUtf8(c.Given)).toStdString(), c.Shown);
        // Mapping twice changes nothing more.
        EXPECT_EQ(TRV_UserMessage(QString::fromUtf8(c.Shown)).toStdString(), c.Shown);
    }
}

}  // namespace
