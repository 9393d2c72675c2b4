// TRV_ConsoleKeyboard: the console keyboard of the command-line programs.
// When standard input is a terminal, Install switches it to non-canonical
// input without echo (restored by Restore, at exit and on the terminating
// signals) so that single keys arrive at once; polling never blocks. An
// interrupt (Ctrl-C, SIGINT), a terminate (SIGTERM) or a hang-up (SIGHUP)
// arrives as the Esc key (27) at the next poll instead of ending the
// process, so that a running operation is stopped in order (what it set
// aside put back) and its summary still printed; a second one before the
// first was taken ends the process (the terminal's settings given back). A
// program that takes SIGTERM or SIGHUP itself (the server's console run,
// TRV_ServiceSignals) installs its handlers first, and they stay. When standard input is not a terminal the keyboard
// never reports a key (only interrupts).
//
// Static members only; one keyboard per process. Install and Restore from
// the main thread; KbHit and GetChar from the thread that polls.
#pragma once

#include <cstdint>
#include <string>

// The key code an interrupt is delivered as.
constexpr int TRV_KEY_ESC = 27;

class TRV_ConsoleKeyboard {
public:
    // Switches a terminal on standard input to single keys without echo and
    // installs the interrupt handler. 1.
    static int Install();
    // Gives the terminal its settings back (when Install changed them). 1.
    static int Restore();
    // 1 when a key (or an interrupt) is waiting; never blocks.
    static int KbHit();
    // The waiting key: 27 for an interrupt, else the next byte of a
    // terminal; -1 when none is waiting.
    static int GetChar();
    // Waits for one byte of standard input, terminal or not (a one-key
    // answer): the byte, 27 for an interrupt, -1 at the end of the input
    // or on a read error (an answer that never comes is no "yes").
    static int ReadKey();
    // 1 when standard output is a terminal.
    static int IsOutputTerminal();
    // 1 when standard input is a terminal.
    static int IsInputTerminal();
    // Reads one line of standard input (a password): from a terminal
    // without echoing it, after the prompt on standard error; from a pipe
    // or a file as it is, without a prompt. The line break is not part of
    // the text.
    static std::string ReadHiddenLine(const char* prompt);
    // Forgets a pending interrupt (tests, and between operations).
    static void ClearInterrupt();
};
