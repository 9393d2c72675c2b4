#include "platform/TRV_ConsoleKeyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> g_Interrupts{0};
bool g_Installed = false;
bool g_Saved = false;
struct termios g_Saved_termios;

void RestoreTerminal()
{
    if (g_Saved)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_Saved_termios);
}

void OnInterrupt(int signal)
{
    // A second interrupt before the first was taken ends the process as
    // an interrupt does by default (a run that does not poll the keyboard
    // can still be left).
    if (g_Interrupts.fetch_add(1) > 0) {
        RestoreTerminal();
        ::signal(signal, SIG_DFL);
        raise(signal);
    }
}

void OnTerminate(int signal)
{
    // Async-signal-safe: tcsetattr is; then the default action.
    RestoreTerminal();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

int TRV_ConsoleKeyboard::Install()
{
    if (g_Installed)
        return 1;
    g_Installed = true;
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    // A terminate or a hang-up (kill, timeout, a service manager, a
    // shutdown, the terminal gone) stops a run as an interrupt does, so
    // that what it set aside is put back; unless the program takes them
    // itself (a daemon's handlers installed before).
    for (int signal : {SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
            !(current.sa_flags & SA_SIGINFO))
            sigaction(signal, &action, nullptr);
    }
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &g_Saved_termios) == 0) {
        struct termios raw = g_Saved_termios;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
            g_Saved = true;
            atexit(RestoreTerminal);
            struct sigaction term;
            memset(&term, 0, sizeof(term));
            term.sa_handler = OnTerminate;
            sigemptyset(&term.sa_mask);
            sigaction(SIGQUIT, &term, nullptr);
        }
    }
    return 1;
}

int TRV_ConsoleKeyboard::Restore()
{
    RestoreTerminal();
    g_Saved = false;
    return 1;
}

int TRV_ConsoleKeyboard::KbHit()
{
    if (g_Interrupts.load() > 0)
        return 1;
    if (!g_Saved)
        return 0;
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) ? 1 : 0;
}

int TRV_ConsoleKeyboard::GetChar()
{
    int pending = g_Interrupts.load();
    while (pending > 0) {
        if (g_Interrupts.compare_exchange_weak(pending, pending - 1))
            return TRV_KEY_ESC;
    }
    if (!KbHit())
        return -1;
    unsigned char c = 0;
    return read(STDIN_FILENO, &c, 1) == 1 ? c : -1;
}

int TRV_ConsoleKeyboard::ReadKey()
{
    for (;;) {
        int pending = g_Interrupts.load();
        while (pending > 0) {
            if (g_Interrupts.compare_exchange_weak(pending, pending - 1))
                return TRV_KEY_ESC;
        }
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, 100);
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready <= 0)
            continue;
        unsigned char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got == 1)
            return c;
        if (got == 0 || errno != EINTR)
            return -1;
    }
}

int TRV_ConsoleKeyboard::IsOutputTerminal()
{
    return isatty(STDOUT_FILENO) ? 1 : 0;
}

void TRV_ConsoleKeyboard::ClearInterrupt()
{
    g_Interrupts.store(0);
}

int TRV_ConsoleKeyboard::IsInputTerminal()
{
    return isatty(STDIN_FILENO) ? 1 : 0;
}

std::string TRV_ConsoleKeyboard::ReadHiddenLine(const char* prompt)
{
    std::string line;
    int c = 0;
    if (!isatty(STDIN_FILENO)) {
        // A pipe or a file: its first line as it is, with no prompt.
        while ((c = fgetc(stdin)) != EOF && c != '\n')
            line.push_back(static_cast<char>(c));
        return line;
    }
    fprintf(stderr, "%s", prompt ? prompt : "");
    fflush(stderr);
    struct termios saved {};
    const bool changed = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (changed) {
        struct termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    while ((c = fgetc(stdin)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (changed)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    fprintf(stderr, "\n");
    return line;
}
