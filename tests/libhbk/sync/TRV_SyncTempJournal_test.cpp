// The journal of a pair's temporaries: what one run recorded is known to
// the next (and to a run that reads it while another appends), names that
// were never recorded are not, and compaction keeps only what still names
// an entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sync/TRV_SyncTempJournal.h"
#include "support/TempDir.h"

TEST(SyncTempJournal, OnlyWhatARunRecordedIsATemporary)
{
    TempDir tmp;
    const std::string file = TRV_SyncTempJournal::FileNameOfState(tmp / "data/sync/ABC.state");
    EXPECT_EQ(file, tmp / "data/sync/ABC.temps");
    const std::string a = tmp / "A";
    std::filesystem::create_directories(a);

    TRV_SyncTempJournal writer;
    writer.Load(file);
    TRV_SyncTempJournal reader;
    reader.Load(file);
    uint32_t error = 0;
    ASSERT_TRUE(writer.Record(a + "/.f.txt.4000000-1-0.hbkftc", a + "/.f.txt.hbk-tmp-4000000-", &error)) << error;
    // Another run reads what was appended since it loaded.
    EXPECT_TRUE(reader.IsRecorded(a + "/.f.txt.4000000-1-0.hbkftc"));
    EXPECT_TRUE(reader.IsRecorded(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd"));
    EXPECT_FALSE(reader.IsRecorded(a + "/.notes.txt.4000000-1-1.hbkftc"));
    EXPECT_FALSE(reader.IsRecorded(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd7"));

    // Compaction keeps only the entries still there.
    std::ofstream(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd") << "half";
    writer.Compact();
    TRV_SyncTempJournal next;
    next.Load(file);
    EXPECT_FALSE(next.IsRecorded(a + "/.f.txt.4000000-1-0.hbkftc"));
    EXPECT_TRUE(next.IsRecorded(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd"));

    // No data directory: nothing recorded, nothing known.
    TRV_SyncTempJournal none;
    none.Load(std::string());
    EXPECT_TRUE(none.Record(a + "/x", std::string(), &error));
    EXPECT_FALSE(none.IsRecorded(a + "/x"));
}
