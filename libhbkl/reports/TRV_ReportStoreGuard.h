// TRV_ReportStoreGuard: keeps the report files that commands, report
// actions and exports write off the files of the user's report store - the
// numbered reports ("report_000042.qrp"), the reports written before they
// are stored ("temp_report_<id>_<time>.qrp"), the index
// ("report_index.qly"), the embedded report database with its journal,
// write-ahead log and per-report files, and the temporaries their writers
// make ("." + name + ".hbk-tmp-..."). A report file never takes such a
// name, whatever mode the program runs in.
//
// The comparison is the kernel's, not the text's: an existing file is
// compared by device and inode with the store's files (so a link, a second
// mount or a ".." form of one is refused too), and a name not made yet by
// the identity of the directory it would go into (the store's directory
// reached by another path counts) and the store's own name pattern there.
//
// Plain value; any thread. The user configuration is read when the guard
// is made (the caller holds its lock where others change it).
#pragma once

#include <cstdint>
#include <string>

class TRV_HbkConfigUser;
class TRV_ProcessLog;

// The refusal, followed by " - " and the path.
constexpr const char* TRV_MSG_REPORT_STORE_FILE = "A report file never replaces a file of the report store";

class TRV_ReportStoreGuard {
public:
    // The store of the user configuration: its reports directory and, when
    // the report database is an embedded one, that database's file.
    explicit TRV_ReportStoreGuard(TRV_HbkConfigUser* userConfig);
    // A store given by its reports directory and database file ("" none).
    TRV_ReportStoreGuard(const std::string& reportsDirectory, const std::string& databaseFile);

    // 1 when a report file may be written at the path; 0 when the path
    // names a file of the store, with the refusal (TRV_MSG_REPORT_STORE_FILE
    // and the path) in *reason when given.
    int Allows(const char* path, std::string* reason = nullptr) const;
    // The same; a refusal is reported and, when a log is given, added to
    // that run's process log as the failure of the file.
    int Check(const char* path, TRV_ProcessLog* log) const;

    // 1 when the name (no directory) is one the store gives a file of its
    // reports directory, or a temporary of such a file.
    static int IsStoreName(const char* name);

    const std::string& GetReportsDirectory() const { return m_ReportsDirectory; }
    const std::string& GetDatabaseFile() const { return m_DatabaseFile; }

private:
    struct Identity {
        uint64_t Device = 0;
        uint64_t Inode = 0;
        uint32_t Links = 0;
        bool Known = false;
        bool operator==(const Identity& other) const
        {
            return Known && other.Known && Device == other.Device && Inode == other.Inode;
        }
    };
    static Identity IdentityOf(const std::string& path);
    // 1 when an entry of that name in the directory of that identity is
    // the store's.
    int IsStoreEntry(const Identity& directory, const char* name) const;
    // 1 when an entry of the store has that identity.
    int IsStoreFile(const Identity& file) const;

    std::string m_ReportsDirectory;
    std::string m_DatabaseFile;
};
