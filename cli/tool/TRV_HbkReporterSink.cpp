/*
 * Replaces the reporter's output with short lines for the console. Install passes Show to the
 * reporter; Show sends each message through PlainText and writes it to standard error after
 * flushing standard output, so the two streams keep their order on a terminal. Nothing here holds
 * state of its own: the installed sink belongs to the reporter.
 */
#include "tool/TRV_HbkReporterSink.h"

#include <cstdio>
#include <cstdlib>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of a leading "Class::Method: " or "TRV_Function: " prefix, 0
// when the text has none.
size_t CodeNamePrefix(const std::string& text)
{
    // Steps over name characters and "::" pairs up to a single colon, which a blank must follow.
    // "A::B: text" gives 6. A plain word before a colon, as in "Invalid input: x", gives 0 and
    // stays, because it has neither "::" nor a leading "TRV_".
    size_t i = 0;
    bool scoped = false;
    while (i < text.size() && (IsNameCharacter(text[i]) || text[i] == ':')) {
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            scoped = true;
            i += 2;
            continue;
        }
        if (text[i] == ':')
            break;
        ++i;
    }
    if (i == 0 || i + 1 >= text.size() || text[i] != ':' || text[i + 1] != ' ')
        return 0;
    if (!scoped && text.compare(0, 4, "TRV_") != 0)
        return 0;
    return i + 2;
}

void Show(const tagTRV_REPORT_MESSAGE& message)
{
    const std::string text = TRV_HbkReporterSink::PlainText(message.Text);
    const char* prefix = message.Level == TRV_LEVEL_WARNING ? "Warning: " : "";
    // The program's own lines go to standard output: what they said so far
    // comes first.
    fflush(stdout);
    fprintf(stderr, "%s%s\n", prefix, text.c_str());
    fflush(stderr);
}

}  // namespace

std::string TRV_HbkReporterSink::PlainText(const char* message)
{
    std::string text = message ? message : "";
    text.erase(0, CodeNamePrefix(text));
    // "(ERR:123)" goes; the first known number's description ends the text.
    std::string description;
    for (size_t at = text.find("(ERR:"); at != std::string::npos; at = text.find("(ERR:", at)) {
        size_t end = text.find(')', at);
        if (end == std::string::npos)
            break;
        // The number is cut out whether or not it can be described; only one made wholly of digits
        // that has a description supplies the ending. "Cannot open (ERR:5) - x" becomes "Cannot
        // open - x", followed by the description in brackets.
        const std::string number = text.substr(at + 5, end - at - 5);
        char* stop = nullptr;
        unsigned long code = strtoul(number.c_str(), &stop, 10);
        char buffer[TRV_MAX_NAME];
        if (description.empty() && stop && *stop == '\0' && !number.empty() &&
            TRV_GetErrorDescr(static_cast<uint32_t>(code), buffer, sizeof(buffer)))
            description = buffer;
        // Takes one neighbouring blank along, the one before if there is one, so no double blank
        // is left.
        size_t from = at;
        size_t to = end + 1;
        if (from > 0 && text[from - 1] == ' ')
            --from;
        else if (to < text.size() && text[to] == ' ')
            ++to;
        text.erase(from, to - from);
        at = from;
    }
    if (!description.empty())
        text += " (" + description + ")";
    return text;
}

void TRV_HbkReporterSink::Install(int debug)
{
    // An empty sink brings the reporter's own form back.
    if (debug) {
        TRV_SetReportSink(TRV_ReportSink());
        TRV_SetReportLevel(TRV_LEVEL_DEBUG);
        return;
    }
    TRV_SetReportSink(Show);
}

void TRV_HbkReporterSink::Remove()
{
    TRV_SetReportSink(TRV_ReportSink());
}
