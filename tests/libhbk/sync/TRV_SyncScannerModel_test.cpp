// A model-based check of the two-way synchronization: a seeded sequence of
// random steps on both sides (files made, edited to the same size or
// another with times close to each other or far apart, deleted, renamed;
// names with backslashes, line feeds, carriage returns, '%' and other odd
// bytes), runs in between, now and then a first run without a record.
// After every run both sides hold the same, and every version of a file
// that either side held when the run started is still on some side, unless
// it was deleted (or replaced) on one side and unchanged on the other since
// the last agreement. HBK_SYNC_MODEL_SEED and HBK_SYNC_MODEL_STEPS change
// the sequence.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "support/TempDir.h"

namespace {

using Side = std::map<std::string, std::string>;  // name below the root -> content

const std::vector<std::string> kNames = {
    "a.txt",      "docs\\new.txt", "x\ny",         "x\\ny",      "cr\r",        "%0A",
    "100%.txt",   " sp ace ",      "tab\tz",       "\xff\xfe-raw", "-dash",      ".dot",
    "d/inner.txt", "d/x\\y",       "d/line\nfeed", "d/%25",
};

// The files below the root with their contents.
Side ReadSide(const std::string& root)
{
    Side side;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            side[entry.path().string().substr(root.size() + 1)] = ReadSyncFile(entry.path().string());
    }
    return side;
}

std::string Show(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "<LF>";
        else if (c == '\r')
            out += "<CR>";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            out += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
        else
            out.push_back(c);
    }
    return out;
}

uint32_t EnvOr(const char* name, uint32_t fallback)
{
    const char* value = getenv(name);
    return value && *value ? static_cast<uint32_t>(strtoul(value, nullptr, 10)) : fallback;
}

class Model {
public:
    Model(const std::string& a, const std::string& b, uint32_t seed) : m_Random(seed)
    {
        m_Roots[0] = a;
        m_Roots[1] = b;
    }

    // What each side holds (after a run; the steps keep it up to date).
    void Reset(const Side& a, const Side& b)
    {
        m_Sides[0] = a;
        m_Sides[1] = b;
    }

    // One random change on one side (sometimes the same name on both).
    void Step(uint32_t step)
    {
        m_Clock = static_cast<int64_t>(step) * 10000000LL;
        const int side = Pick(2);
        Side& files = m_Sides[side];
        const uint32_t what = Pick(100);
        if (what < 25 || files.empty()) {
            // Made on one side, or on both.
            const std::string name = kNames[Pick(kNames.size())];
            if (!files.count(name))
                Write(side, name, NewContent(Sizes()), "make");
            if (Pick(4) == 0 && !m_Sides[1 - side].count(name))
                Write(1 - side, name, NewContent(Sizes()), "make too");
            return;
        }
        auto it = files.begin();
        std::advance(it, Pick(files.size()));
        const std::string name = it->first;
        if (what < 50) {
            Write(side, name, NewContent(it->second.size()), "edit same size");
        } else if (what < 65) {
            Write(side, name, NewContent(Sizes()), "edit other size");
        } else if (what < 80) {
            std::filesystem::remove(m_Roots[side] + "/" + name);
            files.erase(name);
            Log(side, "delete", name);
        } else {
            const std::string to = kNames[Pick(kNames.size())];
            if (files.count(to))
                return;
            std::filesystem::rename(m_Roots[side] + "/" + name, m_Roots[side] + "/" + to);
            files[to] = files[name];
            files.erase(name);
            Log(side, "rename to " + Show(to), name);
        }
    }

    std::string TakeLog()
    {
        std::string log = m_Log.str();
        m_Log.str(std::string());
        return log;
    }

private:
    uint32_t Pick(size_t count) { return static_cast<uint32_t>(m_Random() % count); }
    size_t Sizes() { return 12 + 4 * Pick(6); }

    // A content no version had before, of the given size.
    std::string NewContent(size_t size)
    {
        std::string content = "v" + std::to_string(++m_Versions) + "_";
        while (content.size() < size)
            content.push_back(static_cast<char>('a' + content.size() % 26));
        return content.substr(0, std::max(size, content.size()));
    }

    // Written with a time close to the step's (0, 1 or 2 s on) or far from
    // it; the 100 ns part tells every write apart.
    void Write(int side, const std::string& name, const std::string& content, const char* what)
    {
        static const int64_t kOffsets[] = {0, 10000000, 20000000, -600000000, 600000000};
        const int64_t time = m_Clock + kOffsets[Pick(5)] + static_cast<int64_t>(++m_Tick);
        WriteSyncFile(m_Roots[side] + "/" + name, content, time);
        m_Sides[side][name] = content;
        Log(side, what, name + " = " + content);
    }

    void Log(int side, const std::string& what, const std::string& text)
    {
        m_Log << "  " << (side ? "B" : "A") << ": " << what << " " << Show(text) << "\n";
    }

    std::mt19937 m_Random;
    std::string m_Roots[2];
    Side m_Sides[2];
    int64_t m_Clock = 0;
    uint64_t m_Tick = 0;
    uint64_t m_Versions = 0;
    std::ostringstream m_Log;
};

}  // namespace

TEST(SyncTwoWayModel, NoVersionIsLostOverRandomSteps)
{
    const uint32_t seed = EnvOr("HBK_SYNC_MODEL_SEED", 107);
    const uint32_t steps = EnvOr("HBK_SYNC_MODEL_STEPS", 2000);
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(a + "/d");
    std::filesystem::create_directories(b + "/d");
    SyncFixture fixture(tmp / "state");
    Model model(a, b, seed);
    std::mt19937 schedule(seed + 1);
    Side agreed;  // what the last completed run left on both sides
    uint32_t runs = 0;
    uint32_t firstRuns = 0;
    for (uint32_t step = 1; step <= steps; ++step) {
        model.Step(step);
        if (schedule() % 24 != 0 && step != steps)
            continue;
        if (schedule() % 12 == 0) {
            // A pair with no completed run on record.
            std::filesystem::remove_all(tmp / "state");
            agreed.clear();
            ++firstRuns;
        }
        const Side before[2] = {ReadSide(a), ReadSide(b)};
        const std::string log = model.TakeLog();
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        auto operation = fixture.Operation(a, b, TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
        const uint32_t status = fixture.Run(&manager, operation.get());
        ++runs;

        const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", run " +
                                  std::to_string(runs) + "; since the last run:\n" + log;
        ASSERT_EQ(status, TRV_STATUS_COMPLETED) << manager.GetStatusString() << "\n" << where;
        const Side after[2] = {ReadSide(a), ReadSide(b)};
        std::set<std::string> kept;
        for (const Side& side : after) {
            for (const auto& [name, content] : side)
                kept.insert(content);
        }
        for (int s = 0; s < 2; ++s) {
            for (const auto& [name, content] : before[s]) {
                // Unchanged on this side since the agreement, deleted or
                // replaced on the other: it may go.
                const auto agreedAt = agreed.find(name);
                const auto otherAt = before[1 - s].find(name);
                if (agreedAt != agreed.end() && agreedAt->second == content &&
                    (otherAt == before[1 - s].end() || otherAt->second != content))
                    continue;
                ASSERT_TRUE(kept.count(content))
                    << (s ? "B" : "A") << "'s " << Show(name) << " = " << content << " is on no side after the run; "
                    << where;
            }
        }
        ASSERT_EQ(after[0], after[1]) << "the sides differ after the run; " << where;
        agreed = after[0];
        model.Reset(after[0], after[1]);
    }
    printf("%u steps, %u runs (%u without a record), %zu files at the end\n", steps, runs, firstRuns,
           agreed.size());
    RecordProperty("runs", static_cast<int>(runs));
    RecordProperty("first_runs", static_cast<int>(firstRuns));
    EXPECT_GE(firstRuns, 1u);
}
