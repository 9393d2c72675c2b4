#include "platform/TRV_ConsoleKeyboard.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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

namespace {

volatile sig_atomic_t g_OwnTerminates = 0;

void OwnTerminate(int)
{
    g_OwnTerminates = g_OwnTerminates + 1;
}

}  // namespace

// A program that takes SIGTERM and SIGHUP itself (the server's console run:
// its service handlers first) keeps them: the keyboard takes only what no
// handler took. Run in a fresh process of this program (the keyboard is
// installed once a process), which says by its exit code.
TEST(ConsoleKeyboardTest, HandlersInstalledBeforeStay)
{
    if (getenv("HBK_KEYBOARD_CHILD")) {
        struct sigaction own {};
        own.sa_handler = OwnTerminate;
        sigemptyset(&own.sa_mask);
        sigaction(SIGTERM, &own, nullptr);
        TRV_ConsoleKeyboard::Install();
        TRV_ConsoleKeyboard::ClearInterrupt();
        raise(SIGTERM);
        raise(SIGHUP);
        const int esc = TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC;
        _exit(g_OwnTerminates == 1 && esc && TRV_ConsoleKeyboard::KbHit() == 0 ? 0 : 1);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("HBK_KEYBOARD_CHILD", "1", 1);
        execl("/proc/self/exe", "test_libbase", "--gtest_filter=ConsoleKeyboardTest.HandlersInstalledBeforeStay",
              static_cast<char*>(nullptr));
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
