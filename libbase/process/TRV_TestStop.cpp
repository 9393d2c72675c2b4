/*
 * Parses the environment variable once, then counts matching steps across all threads and stops
 * the process at the wanted one.
 */
#include "process/TRV_TestStop.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct StopAt {
    std::string Step;
    long Count = 1;
};

const StopAt& Wanted()
{
    static const StopAt wanted = [] {
        StopAt at;
        const char* text = getenv("HARBROOK_TEST_STOP_AT");
        if (!text || !*text)
            return at;
        at.Step = text;
        const size_t colon = at.Step.find(':');
        if (colon != std::string::npos) {
            // For "unlink:3" the count 3 is read before the resize cuts the text to "unlink".
            at.Count = strtol(at.Step.c_str() + colon + 1, nullptr, 10);
            at.Step.resize(colon);
        }
        return at;
    }();
    return wanted;
}

std::atomic<long> g_Met{0};

}  // namespace

void TRV_TestStopAt(const char* step)
{
    const StopAt& wanted = Wanted();
    if (wanted.Step.empty() || !step || wanted.Step != step)
        return;
    // fetch_add returns the old value, hence the 1; equality lets one call only stop the process.
    if (g_Met.fetch_add(1) + 1 == wanted.Count)
        raise(SIGSTOP);
}
