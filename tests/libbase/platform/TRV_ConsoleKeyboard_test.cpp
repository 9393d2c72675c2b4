#include "platform/TRV_ConsoleKeyboard.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace {

// An interrupt, a terminate or a hang-up arrives as one Esc key; without a terminal on standard input
// no other key is ever reported and nothing blocks.
TEST(ConsoleKeyboardTest, AnInterruptIsOneEscKey)
{
    ASSERT_EQ(TRV_ConsoleKeyboard::Install(), 1);
    TRV_ConsoleKeyboard::ClearInterrupt();
    if (!isatty(0)) {
        EXPECT_EQ(TRV_ConsoleKeyboard::KbHit(), 0);
        EXPECT_EQ(TRV_ConsoleKeyboard::GetChar(), -1);
    }
    // A terminate and a hang-up stop a run as an interrupt does.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_EQ(raise(signal), 0);
        EXPECT_EQ(TRV_ConsoleKeyboard::KbHit(), 1);
        EXPECT_EQ(TRV_ConsoleKeyboard::GetChar(), TRV_KEY_ESC);
        if (!isatty(0)) {
            EXPECT_EQ(TRV_ConsoleKeyboard::KbHit(), 0);
        }
    }
    EXPECT_EQ(TRV_ConsoleKeyboard::Restore(), 1);
}

}  // namespace
