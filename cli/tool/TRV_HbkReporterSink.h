// TRV_HbkReporterSink: how the program shows the platform reporter's
// messages on the console. Plainly by default: the message's text alone
// ("Warning: " in front of a warning), without the class and method it names
// first, its source position or its error numbers (a known error number
// becomes its description at the end). With -debug the reporter's own form
// comes back (level tag, text, source file and line) together with the
// debugging messages. Installed once by the program's entry, before the
// tool; the reporter calls it from any thread.
#pragma once

#include <string>

class TRV_HbkReporterSink {
public:
    // Installs the plain form, or with debug the reporter's own form down
    // to the debugging level.
    static void Install(int debug);
    // Removes the sink (the reporter's own form on standard error).
    static void Remove();
    // The plain form of a message text.
    static std::string PlainText(const char* text);
};
