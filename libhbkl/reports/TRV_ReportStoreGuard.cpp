/*
 * Decides whether a report may be written at a path by resolving directories and files to device
 * and inode and then matching entry names against the patterns the store uses. Check wraps Allows,
 * which asks IsStoreEntry about the resolved target and the entry as given, and falls back on
 * IsStoreFile's directory scan when the target has several hard links. The guard holds just two
 * strings, set at construction; identities are read from the file system anew on each question, so
 * an answer reflects the disk at that moment.
 */
#include "reports/TRV_ReportStoreGuard.h"

#include <cstring>
#include <string_view>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reports/TRV_HbkReportIndex.h"
#include "sql/TRV_SqlInterface.h"

namespace {

// The directory beside an embedded database that holds its per-report
// files, and that directory's "work" directory (TRV_SqlManager).
constexpr const char* kDatabaseReportsSuffix = "-reports";
constexpr const char* kDatabaseWorkDir = "work";

// Counts the decimal digits from the given position; the result is 0 when there is none there or
// the position is the end of the text.
size_t Digits(std::string_view text, size_t from)
{
    size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - from;
}

// The length of a name of the reports directory at the start of the text
// ("report_index.qly", "report_<digits>.qrp", "temp_report_<digits>_<
// digits>.qrp"); 0 when the text does not start with one.
size_t StoreNameAt(std::string_view text)
{
    // Tested first because the index name also begins with "report_" and would fail the digit test
    // below.
    const std::string_view index = TRV_REPORT_INDEX_FILE;
    if (text.substr(0, index.size()) == index)
        return index.size();
    size_t at = 0;
    if (text.substr(0, 5) == "temp_") {
        at = 5;
    }
    if (text.substr(at, 7) != "report_")
        return 0;
    at += 7;
    size_t digits = Digits(text, at);
    if (!digits)
        return 0;
    at += digits;
    // Only the temporary form has a second number. "temp_report_12_345.qrp" goes from 5 to 12
    // after "report_", to 14 after "12", to 18 after "345", and returns 22, its full length.
    if (text.substr(0, 5) == "temp_") {
        if (at >= text.size() || text[at] != '_')
            return 0;
        digits = Digits(text, ++at);
        if (!digits)
            return 0;
        at += digits;
    }
    // A prefix length is returned, not a yes or no: callers compare it with the full size for an
    // exact name, or look at what follows it for a temporary.
    return text.substr(at, 4) == ".qrp" ? at + 4 : 0;
}

// A temporary a writer of this system makes for the target name: "." +
// the name + "." + the writer's own part (TRV_AtomicFile).
template <class Match>
bool IsTemporaryOf(std::string_view name, Match target)
{
    if (name.size() < 2 || name[0] != '.')
        return false;
    // The target matcher sees the name without its leading dot, so its length is one short of the
    // position in the full name. For ".report_index.qly.x" it gives 16 and the second dot is
    // expected at index 17.
    const size_t length = target(name.substr(1));
    return length && name.size() > length + 1 && name[length + 1] == '.' &&
           TRV_AtomicFile::WriterOfTempName(std::string(name).c_str()) != 0;
}

// A bare file name gives ".", so that its identity becomes that of the current directory instead
// of an unknown one.
std::string DirectoryOf(const std::string& path)
{
    char directory[TRV_MAX_PATH] = {};
    if (!TRV_GetDirName(path.c_str(), directory, sizeof(directory)) || !directory[0])
        return ".";
    return directory;
}

}  // namespace

TRV_ReportStoreGuard::TRV_ReportStoreGuard(TRV_HbkConfigUser* userConfig)
{
    // Named, never made: a store not there yet has no file to keep.
    char reports[TRV_MAX_PATH] = {};
    const char* data = userConfig ? userConfig->GetDataDirectory() : nullptr;
    // Without a data directory the member stays empty, which the other methods read as no reports
    // directory to compare with.
    if (data && *data && TRV_PathJoin(data, TRV_REPORTS_DIR, reports, sizeof(reports)))
        m_ReportsDirectory = reports;
    if (userConfig)
        m_DatabaseFile = TRV_SqlInterface::GetSqliteFile(TRV_SqlDataSource::Find(userConfig));
}

TRV_ReportStoreGuard::TRV_ReportStoreGuard(const std::string& reportsDirectory, const std::string& databaseFile)
    : m_ReportsDirectory(reportsDirectory), m_DatabaseFile(databaseFile)
{
}

int TRV_ReportStoreGuard::IsStoreName(const char* name)
{
    if (!name)
        return 0;
    const std::string_view text = name;
    // The emptiness test matters: for "" the matcher returns 0, which equals the size and would
    // otherwise count as a full match.
    return (StoreNameAt(text) == text.size() && !text.empty()) || IsTemporaryOf(text, StoreNameAt) ? 1 : 0;
}

TRV_ReportStoreGuard::Identity TRV_ReportStoreGuard::IdentityOf(const std::string& path)
{
    Identity identity;
    tagTRV_FILE_INFO info = {};
    uint32_t error = 0;
    // Links are followed, so a link and its target get the same identity. A path that can't be
    // read keeps Known false, and such an identity equals nothing, not even another unknown one.
    if (path.empty() || !TRV_GetFileInfo(path.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error))
        return identity;
    identity.Device = info.Device;
    identity.Inode = info.Inode;
    identity.Links = info.HardLinks;
    identity.Known = true;
    return identity;
}

int TRV_ReportStoreGuard::IsStoreEntry(const Identity& directory, const char* name) const
{
    if (!directory.Known || !name || !*name)
        return 0;
    // Both conditions are needed here: other names in the reports directory remain free for report
    // files.
    if (!m_ReportsDirectory.empty() && directory == IdentityOf(m_ReportsDirectory) && IsStoreName(name))
        return 1;
    if (m_DatabaseFile.empty())
        return 0;
    const std::string reports = m_DatabaseFile + kDatabaseReportsSuffix;
    // In these two directories the name is not looked at: every entry belongs to the store.
    if (directory == IdentityOf(reports) || directory == IdentityOf(reports + "/" + kDatabaseWorkDir))
        return 1;
    if (!(directory == IdentityOf(DirectoryOf(m_DatabaseFile))))
        return 0;
    // The database, its "-journal", "-wal" and "-shm" files and the
    // directory of its report files, and their temporaries.
    const std::string_view database = TRV_GetFileName(m_DatabaseFile.c_str());
    // Matches the database name alone or followed by "-" and a suffix up to the next dot. With a
    // database "r.db", "r.db-wal" matches whole, "r.db-wal.x" gives 8, and "r.dbx" gives 0.
    const auto databaseName = [database](std::string_view text) -> size_t {
        if (database.empty() || text.substr(0, database.size()) != database)
            return 0;
        if (text.size() == database.size())
            return text.size();
        if (text[database.size()] != '-')
            return 0;
        const size_t end = text.find('.', database.size());
        return end == std::string_view::npos ? text.size() : end;
    };
    const std::string_view text = name;
    return databaseName(text) == text.size() || IsTemporaryOf(text, databaseName) ? 1 : 0;
}

int TRV_ReportStoreGuard::IsStoreFile(const Identity& file) const
{
    // Four slots are the maximum: one for the reports directory and three derived from the
    // database file. Adding a directory below means enlarging the array.
    std::string directories[4];
    size_t count = 0;
    if (!m_ReportsDirectory.empty())
        directories[count++] = m_ReportsDirectory;
    if (!m_DatabaseFile.empty()) {
        directories[count++] = DirectoryOf(m_DatabaseFile);
        directories[count++] = m_DatabaseFile + kDatabaseReportsSuffix;
        directories[count++] = m_DatabaseFile + kDatabaseReportsSuffix + "/" + kDatabaseWorkDir;
    }
    for (size_t i = 0; i < count; ++i) {
        const Identity directory = IdentityOf(directories[i]);
        // The second mask asks for names with a leading dot, the form the writers' temporaries
        // have. An entry listed under both masks does no harm, as the first match ends the search.
        for (const char* mask : {"*", ".*"}) {
            TRV_Dir listing;
            uint32_t error = 0;
            // A directory that can't be listed, such as one not made yet, is passed over and the
            // others are still searched.
            if (!listing.Parse(directories[i].c_str(), mask, &error))
                continue;
            for (auto* node = listing.GetHead(); node; node = node->m_Next) {
                const char* name = node->m_Item ? node->m_Item->GetName() : nullptr;
                // The cheaper name test comes first, so the file's identity is read only for
                // entries of the store.
                if (IsStoreEntry(directory, name) && IdentityOf(directories[i] + "/" + name) == file)
                    return 1;
            }
        }
    }
    return 0;
}

int TRV_ReportStoreGuard::Allows(const char* path, std::string* reason) const
{
    const std::string given = path ? path : "";
    // A null or empty path names no file and is allowed.
    if (given.empty())
        return 1;
    bool refused = false;
    // An existing file, links followed: under its own name and directory,
    // and, when it has other names, against every file of the store.
    const Identity target = IdentityOf(given);
    if (target.Known) {
        char canonical[TRV_MAX_PATH] = {};
        uint32_t error = 0;
        // Catches a link outside the store: "out.qrp" pointing at the store's "report_000042.qrp"
        // is judged by the latter name and directory.
        if (TRV_GetCanonicalPath(given.c_str(), canonical, sizeof(canonical), &error))
            refused = IsStoreEntry(IdentityOf(DirectoryOf(canonical)), TRV_GetFileName(canonical)) != 0;
        // Another hard link has its own name, which the canonical path does not reveal, so the
        // store has to be scanned. With a link count of 1 there is no other name and the scan is
        // spared.
        if (!refused && target.Links > 1)
            refused = IsStoreFile(target) != 0;
    }
    // The entry itself, which a writer that renames its file into place
    // replaces: the directory it is in, reached by whatever path.
    if (!refused)
        refused = IsStoreEntry(IdentityOf(DirectoryOf(given)), TRV_GetFileName(given.c_str())) != 0;
    if (!refused)
        return 1;
    if (reason) {
        *reason = TRV_MSG_REPORT_STORE_FILE;
        reason->append(" - ").append(given);
    }
    return 0;
}

int TRV_ReportStoreGuard::Check(const char* path, TRV_ProcessLog* log) const
{
    std::string reason;
    if (Allows(path, &reason))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", reason.c_str());
    if (log)
        log->AddError(TRV_PROCESS_OP_ERR, TRV_ERR_ACTION_FAILED, path, "%s", TRV_MSG_REPORT_STORE_FILE);
    // The log is optional, but the refusal is reported and 0 returned either way; the caller must
    // not write the file then.
    return 0;
}
