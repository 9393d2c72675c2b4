// The web interface's session table, login back-off, stored web login and
// settings file, with their clocks in the test's hands.
#include "web/TRV_HbkWebSessions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "configobj/TRV_ConfigObj.h"
#include "support/TempDir.h"
#include "web/TRV_HbkWebLogin.h"
#include "web/TRV_HbkWebLoginGuard.h"
#include "web/TRV_HbkWebSettings.h"

namespace {

// The table with a clock that the test moves (seconds and local day).
struct SessionClock {
    int64_t Seconds = 1000;
    int64_t Day = 20000;

    explicit SessionClock(TRV_HbkWebSessions& sessions)
    {
        sessions.DropAll();
        sessions.SetClock([this] { return Seconds; }, [this] { return Day; });
    }
};

}  // namespace

TEST(TRV_HbkWebSessions, IdsEndByIdleAbsoluteAndDateAndTheTableIsCapped)
{
    TRV_HbkWebSessions& sessions = TRV_HbkWebSessions::Instance();
    SessionClock clock(sessions);
    sessions.Configure(60, 300, 3);
    const std::string first = sessions.Issue();
    const std::string second = sessions.Issue();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, second);
    EXPECT_EQ(sessions.Check(first), 1);
    EXPECT_EQ(sessions.Check(second), 1);
    std::string upper = first;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(sessions.Check(upper), 0) << "ids are compared exactly";
    EXPECT_EQ(sessions.Check(first.substr(0, 31)), 0);

    // Idle: a use keeps an id alive, 61 idle seconds end it.
    clock.Seconds += 50;
    EXPECT_EQ(sessions.Check(first), 1);
    clock.Seconds += 50;
    EXPECT_EQ(sessions.Check(first), 1);
    EXPECT_EQ(sessions.Check(second), 0);
    // Absolute: used every minute, still over after 300 seconds.
    for (int i = 0; i < 4; ++i) {
        clock.Seconds += 50;
        EXPECT_EQ(sessions.Check(first), 1);
    }
    clock.Seconds += 50;
    EXPECT_EQ(sessions.Check(first), 0);

    // A new local date ends every id.
    const std::string third = sessions.Issue();
    clock.Day += 1;
    EXPECT_EQ(sessions.Check(third), 0);

    // The cap pushes out the least recently used id.
    const std::string a = sessions.Issue();
    const std::string b = sessions.Issue();
    const std::string c = sessions.Issue();
    clock.Seconds += 1;
    EXPECT_EQ(sessions.Check(a), 1);
    sessions.Issue();
    EXPECT_EQ(sessions.Count(), 3u);
    EXPECT_EQ(sessions.Check(b), 0);
    EXPECT_EQ(sessions.Check(a), 1);
    EXPECT_EQ(sessions.Drop(a), 1);
    EXPECT_EQ(sessions.Check(a), 0);
    EXPECT_EQ(sessions.DropAll(), 1);
    EXPECT_EQ(sessions.Check(c), 0);
    sessions.SetClock(nullptr, nullptr);
    sessions.Configure(1800, 12 * 3600, 256);
}

TEST(TRV_HbkWebLoginGuard, BacksOffAnAddressOrANameFromItAfterRepeatedFailures)
{
    TRV_HbkWebLoginGuard& guard = TRV_HbkWebLoginGuard::Instance();
    int64_t now = 5000;
    guard.Clear();
    guard.SetClock([&now] { return now; });
    guard.Configure(5, 60, 30);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(guard.IsBlocked("10.0.0.1", "alice"), 0) << i;
        guard.Failed("10.0.0.1", "alice");
        now += 2;
    }
    // The sixth try waits, from that address for any name; the name from
    // another address does not.
    uint32_t left = 0;
    EXPECT_EQ(guard.IsBlocked("10.0.0.1", "alice", &left), 1);
    EXPECT_EQ(left, 28u) << "30 s after the last failure, 2 s ago";
    EXPECT_EQ(guard.IsBlocked("10.0.0.1", "bob"), 1);
    EXPECT_EQ(guard.IsBlocked("10.0.0.2", "alice", &left), 0);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(guard.IsBlocked("10.0.0.2", "bob"), 0);
    // Failures of one name from several addresses add up per address only.
    for (int i = 0; i < 4; ++i)
        for (const char* address : {"10.0.1.1", "10.0.1.2", "10.0.1.3"})
            guard.Failed(address, "dave");
    EXPECT_EQ(guard.IsBlocked("10.0.1.4", "dave"), 0);
    EXPECT_EQ(guard.IsBlocked("10.0.1.1", "dave"), 0) << "four failures there";
    guard.Failed("10.0.1.1", "erin");
    EXPECT_EQ(guard.IsBlocked("10.0.1.1", "dave"), 1) << "the fifth failure of the address";
    now += 30;
    EXPECT_EQ(guard.IsBlocked("10.0.0.1", "alice"), 0);
    guard.Succeeded("10.0.0.1", "alice");
    // Failures spread wider than the window never add up to a back-off.
    for (int i = 0; i < 8; ++i) {
        guard.Failed("10.0.0.3", "carol");
        now += 20;
    }
    EXPECT_EQ(guard.IsBlocked("10.0.0.3", "carol"), 0);
    guard.SetClock(nullptr);
    guard.Clear();
}

// A flood of new addresses leaves records that hold back nothing once the
// window and the back-off have passed: they go with the next failure (the
// memory a burst took is given back), and a live back-off stays.
TEST(TRV_HbkWebLoginGuard, AFloodsSpentRecordsAreGivenBack)
{
    TRV_HbkWebLoginGuard& guard = TRV_HbkWebLoginGuard::Instance();
    int64_t now = 5000;
    guard.Clear();
    guard.SetClock([&now] { return now; });
    guard.Configure(5, 60, 30);
    for (int i = 0; i < 5; ++i)
        guard.Failed("10.0.0.1", "alice");
    for (int i = 0; i < 3000; ++i)
        guard.Failed("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), "name" + std::to_string(i));
    EXPECT_GE(guard.RecordCount(), 9000u) << "each address, its name from there and the name";
    // Within the window nothing is spent.
    now += 30;
    guard.Failed("10.0.0.2", "bob");
    EXPECT_GE(guard.RecordCount(), 9000u);
    // The window has passed for the flood: the next failure finds its
    // records spent; the address failing since keeps its back-off.
    now += 31;
    for (int i = 0; i < 5; ++i)
        guard.Failed("10.0.0.2", "bob");
    EXPECT_EQ(guard.RecordCount(), 3u) << "10.0.0.2, bob from there and bob";
    EXPECT_EQ(guard.IsBlocked("10.0.0.2", "bob"), 1);
    EXPECT_EQ(guard.IsBlocked("10.0.0.1", "alice"), 0);
    guard.SetClock(nullptr);
    guard.Clear();
}

// A full table drops the records whose last failure is the oldest, whatever
// their keys: the administrator's name, backed off after an older flood of
// other names, stays backed off while a newer flood fills the table again.
TEST(TRV_HbkWebLoginGuard, AFullTableDropsTheOldestRecords)
{
    TRV_HbkWebLoginGuard& guard = TRV_HbkWebLoginGuard::Instance();
    int64_t now = 5000;
    guard.Clear();
    guard.SetClock([&now] { return now; });
    guard.Configure(5, 60, 60);
    const auto flood = [&guard](int first, int count) {
        for (int i = first; i < first + count; ++i)
            guard.Failed("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250),
                         "guess" + std::to_string(i));
    };
    // An older flood: three records a failure, 9,990 in all.
    flood(0, 3330);
    now += 1;
    for (int i = 1; i <= 5; ++i)
        guard.Failed("10.0.0." + std::to_string(i), "admin");
    ASSERT_EQ(guard.IsNameBlocked("admin"), 1);
    // A newer flood, 6,000 records more than the table has room for.
    now += 1;
    flood(3330, 2000);
    EXPECT_EQ(guard.RecordCount(), 10000u);
    uint32_t left = 0;
    EXPECT_EQ(guard.IsNameBlocked("admin", &left), 1) << "the administrator's name is newer than the old flood";
    EXPECT_EQ(left, 59u);
    EXPECT_EQ(guard.HasFailed("10.0.0.5", "admin"), 1);
    EXPECT_EQ(guard.HasFailed("10.1.0.0", "guess0"), 0) << "the oldest went first";
    EXPECT_EQ(guard.HasFailed("10.1.13.79", "guess3329"), 1) << "the old flood's newest stay";
    EXPECT_EQ(guard.HasFailed("10.1.21.79", "guess5329"), 1);
    guard.SetClock(nullptr);
    guard.Clear();
}

// While a name's logins from new devices wait out their back-off, each is
// told when the name's next check is, with a ticket; the check goes to a
// login that brings a ticket that waited that long, the first ticket given
// first among those that came back for that turn, and counts among the
// name's failures as it begins. A flood of guesses from ever new addresses
// that does not wait, a login every 100 ms for a minute, gets no check;
// the owner's new device, waiting the time it is told, gets in within the
// turn it was told beside it, and so do twelve such logins a minute at most.
TEST(TRV_HbkWebLoginGuard, ANameUnderAttackHasACheckEveryFewSecondsForALoginThatWaited)
{
    using Ticket = TRV_HbkWebLoginGuard::WaitTicket;
    TRV_HbkWebLoginGuard& guard = TRV_HbkWebLoginGuard::Instance();
    int64_t now = 5000;
    guard.Clear();
    guard.SetClock([&now] { return now; });
    guard.Configure(5, 60, 60);
    // A login's check: 0 refused (its ticket and the wait given), 1 or 2
    // checked (and failed).
    const auto attempt = [&](int i, const Ticket* presented = nullptr, Ticket* issued = nullptr,
                             uint32_t* left = nullptr) {
        Ticket given;
        const int begun = guard.BeginName("admin", left, presented, issued ? issued : &given);
        if (begun) {
            guard.Failed("10.3." + std::to_string(i / 250) + "." + std::to_string(i % 250), "admin", begun == 2 ? 0 : 1);
            guard.EndName("admin");
        }
        return begun;
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attempt(i), 1) << i;
    uint32_t left = 0;
    Ticket first, second, third;
    EXPECT_EQ(attempt(10, nullptr, &first, &left), 0);
    EXPECT_EQ(left, 5u) << "the next check beside the back-off of 60 s";
    EXPECT_EQ(first.Due, now + 5);
    now += 4;
    EXPECT_EQ(attempt(11, nullptr, &second, &left), 0);
    EXPECT_EQ(left, 1u);
    EXPECT_GT(second.Serial, first.Serial);
    EXPECT_EQ(second.Due, first.Due);
    now += 1;
    EXPECT_EQ(attempt(12), 0) << "no ticket: told to wait, even at the turn";
    EXPECT_EQ(attempt(13, &second, nullptr, &left), 2) << "it waited the time it was told";
    Ticket used = second;
    EXPECT_EQ(attempt(14, &used, nullptr, &left), 0) << "a ticket takes one check";
    // The first ticket came back, the turn taken: it keeps its place
    // before a later ticket for the next turn.
    EXPECT_EQ(attempt(15, &first, &first, &left), 0);
    EXPECT_EQ(left, 5u);
    EXPECT_EQ(attempt(16, nullptr, &third, &left), 0);
    EXPECT_GT(third.Serial, first.Serial);
    now += 5;
    EXPECT_EQ(attempt(17, &third, &third, &left), 0) << "the first ticket goes first";
    EXPECT_EQ(attempt(18, &first, nullptr, &left), 2);
    // The check counted for the name as it began: the back-off runs from it.
    uint32_t blocked = 0;
    EXPECT_EQ(guard.BeginName("admin", &blocked, nullptr, &used), 0);
    EXPECT_EQ(guard.IsNameBlocked("admin", &blocked), 1);
    EXPECT_EQ(blocked, 60u);
    // A ticket forged ahead of its time, or long past it, is no ticket.
    const Ticket early{third.Serial, now + 3};
    EXPECT_EQ(attempt(19, &early, nullptr, &left), 0);
    // A minute of a flood that does not wait, and a patient client that
    // comes back when told.
    int flood = 0, patient = 0;
    Ticket held;
    bool holding = false;
    for (int tenth = 1; tenth <= 600; ++tenth) {
        if (tenth % 10 == 0)
            ++now;
        flood += attempt(100 + tenth) ? 1 : 0;
        if (!holding || held.Due <= now) {
            Ticket next;
            const int begun = attempt(1000 + tenth, holding ? &held : nullptr, &next);
            patient += begun ? 1 : 0;
            holding = !begun;
            held = next;
        }
    }
    EXPECT_EQ(flood, 0);
    EXPECT_GE(patient, 11);
    EXPECT_LE(patient, 12);
    EXPECT_EQ(guard.IsNameBlocked("admin"), 1) << "the back-off itself goes on";
    guard.SetClock(nullptr);
    guard.Clear();
}

TEST(TRV_HbkWebLogin, KeepsOnlyAVerifierAndChecksNameAndPassword)
{
    TempDir dir;
    const std::string path = dir / "web_login";
    TRV_HbkWebLogin login;
    ASSERT_EQ(login.Load(path), 1);
    EXPECT_EQ(login.IsSet(), 0);
    EXPECT_EQ(login.Check("admin", "admin"), 0) << "no login on a new installation";
    ASSERT_EQ(login.Set("webadmin", "Pa55 word"), 1);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Pa55"), std::string::npos);
    EXPECT_NE(text.find("pbkdf2-sha256$"), std::string::npos);

    TRV_HbkWebLogin reloaded;
    ASSERT_EQ(reloaded.Load(path), 1);
    EXPECT_EQ(reloaded.Check("webadmin", "Pa55 word"), 1);
    EXPECT_EQ(reloaded.Check("webadmin", "Pa55 Word"), 0);
    EXPECT_EQ(reloaded.Check("WebAdmin", "Pa55 word"), 0);

    std::ofstream(dir / "damaged") << "not a login\n";
    TRV_HbkWebLogin damaged;
    EXPECT_EQ(damaged.Load(dir / "damaged"), 0);
    EXPECT_EQ(damaged.IsSet(), 0);
}

TEST(TRV_HbkWebSettings, ReadsTheFileThenTheCommandLine)
{
    TempDir dir;
    std::ofstream(dir / "web.conf") << "# web interface\nBindAddress = 0.0.0.0\nPublicStatusPage = 1\n"
                                       "SessionIdleMinutes = 5\nLoginFailures = 0\nMaxSessions = many\n"
                                       "ConnectionsPerAddress = 200\nUnknown = 1\nRequestHeaderSeconds = 3\n"
                                       "RequestBodySeconds = 4\nRequestBodyMinRate = 50\nKeepAliveSeconds = 6\n"
                                       "BusyKeepAliveSeconds = 0\nHostNames = files.example.org, nas\n";
    TRV_ConfigObj params("Params", nullptr);
    params.AddField("web_cert_file", "/etc/harbrook/web.crt", 1);
    TRV_HbkWebSettings settings;
    ASSERT_EQ(settings.Load((dir / "web.conf").c_str(), &params), 1);
    EXPECT_EQ(settings.BindAddress, "0.0.0.0");
    EXPECT_TRUE(settings.IsWideBind());
    EXPECT_EQ(settings.PublicStatusPage, 1);
    EXPECT_EQ(settings.SessionIdleMinutes, 5u);
    EXPECT_EQ(settings.LoginFailures, 5u) << "out of range keeps the default";
    EXPECT_EQ(settings.MaxSessions, 256u);
    EXPECT_EQ(settings.ConnectionsPerAddress, 200u);
    EXPECT_EQ(settings.CertificateFile, "/etc/harbrook/web.crt");
    EXPECT_EQ(settings.RequestHeaderSeconds, 3u);
    EXPECT_EQ(settings.RequestBodySeconds, 4u);
    EXPECT_EQ(settings.RequestBodyMinRate, 50u);
    EXPECT_EQ(settings.KeepAliveSeconds, 6u);
    EXPECT_EQ(settings.BusyKeepAliveSeconds, 2u) << "out of range keeps the default";
    EXPECT_EQ(settings.HostNames, (std::vector<std::string>{"files.example.org", "nas"}));
    TRV_HbkWebSettings defaults;
    EXPECT_EQ(defaults.Load((dir / "missing.conf").c_str(), nullptr), 1);
    EXPECT_EQ(defaults.PublicStatusPage, 0);
    EXPECT_EQ(defaults.ConnectionsPerAddress, 64u) << "an office behind one address";
    EXPECT_EQ(defaults.RequestHeaderSeconds, 20u);
    EXPECT_EQ(defaults.RequestBodySeconds, 20u);
    EXPECT_EQ(defaults.RequestBodyMinRate, 500u);
    EXPECT_EQ(defaults.KeepAliveSeconds, 15u);
    EXPECT_EQ(defaults.BusyKeepAliveSeconds, 2u);
    EXPECT_TRUE(defaults.HostNames.empty()) << "localhost and the machine's names";
    EXPECT_FALSE(defaults.IsWideBind());
}
