/*
 * Routes the run's files into ZIP archives and sees each archive through to its end. Init checks
 * the settings, fixes the destination and, for a single archive, creates it at once; in the other
 * modes GetZipFile creates archives as workers ask for them. Workers write through raw pointers
 * into m_Archives, which m_ArchiveLock guards along with m_OwnPaths while they run. An archive
 * ends in CloseArchive, reached from ReleaseZipFile when it belongs to one file and from FinishRun
 * otherwise. The sources of a move are deleted there, after the archive has been read back.
 */
#include "zip/TRV_ZipManager.h"


#include <cinttypes>
#include <cstring>
#include <map>
#include <utility>

#include "process/TRV_ProcessId.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_ZipFile.h"
#include "engine/TRV_HbkFileDelete.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_Users.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "zip/TRV_ZipEngineWorker.h"
#include "zip/TRV_ZipWorker.h"

namespace {

// Also the group of a file whose year cannot be worked out, not only of one without a known owner.
constexpr const char* kUnknownOwner = "Unknown";
constexpr const char* kNoExtension = "NOEXT";
constexpr const char* kArchiveExtension = "zip";
// Date code "YYYY-MM-DD" of the run archive's name.
constexpr uint32_t kArchiveDateCode = 3;

// A text as one part of a file name: separators and control characters
// replaced.
std::string NamePart(const char* text)
{
    char buffer[TRV_MAX_NAME];
    // A null or empty text becomes "_", so it does not leave the group in an archive name blank.
    TRV_NormalizeFileName(text && *text ? text : "_", buffer, sizeof(buffer));
    return buffer;
}

// "stem" and "ext" of a name ("a.b.zip" -> "a.b", "zip"; "a" -> "a", "").
std::pair<std::string, std::string> SplitName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    // A leading dot belongs to the name: ".zip" gives ".zip" and "", while "a." gives "a" and "".
    if (dot == std::string::npos || dot == 0)
        return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string JoinPath(const std::string& directory, const std::string& name)
{
    // "/" and "a.zip" give "/a.zip" without a doubled slash; an empty directory gives the bare
    // name, not one at the root.
    if (directory.empty() || directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// The current date and time as "YYYY-MM-DD HHMMSS".
std::string NowText()
{
    char date[64] = {};
    char clock[64] = {};
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), kArchiveDateCode, "-", date, sizeof(date), clock, sizeof(clock));
    std::string time;
    // Colons are dropped from the clock text: "14:30:05" becomes "143005".
    for (const char* p = clock; *p; ++p)
        if (*p != ':')
            time.push_back(*p);
    return std::string(date) + " " + time;
}

}  // namespace

TRV_ZipManager::TRV_ZipManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_ZipEngine("TRV_ZipManager", config, userConfig, profile), m_Operation(userConfig)
{
    m_TempMarker = TRV_FormatString(".hbk-tmp-%ld-", static_cast<long>(TRV_GetCurrentProcessId()));
    SetObjectValid(TRV_ZipEngine::IsObjectValid() && m_Operation.IsObjectValid());
}

TRV_ZipManager::~TRV_ZipManager()
{
    // Archives left open by a run that was never stopped are dropped: their
    // temporaries go, no name is taken and no source is deleted.
    StopThreads();
    // Only after the threads have stopped, because workers hold raw pointers to these archives.
    m_Archives.clear();
}

int TRV_ZipManager::Init(const TRV_ZipOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t inputsMode = inputs.Mode;
    // A second Init on the same object starts afresh: archives of an earlier run are dropped and
    // their names no longer count as the run's own.
    ResetAll();
    m_LostArchives.store(0);
    m_Archives.clear();
    m_OwnPaths.clear();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::Init: invalid compression settings");
        return 0;
    }
    // The settings must be in m_Operation by now, since the destination, the mode and the ZIP
    // level are read from it. With one archive for the run this step already creates it, so a
    // failure further down clears m_Archives to drop it again.
    if (!InitZipFiles()) {
        m_Archives.clear();
        return 0;
    }
    if (!InitRun(inputDirs, inputFiles, inputsMode)) {
        m_Archives.clear();
        return 0;
    }
    // Special files are listed (and left out by name, having no content to
    // keep); links to directories come as links, stored as links.
    GetFileScanner()->SetParseDirFlags(GetFileScanner()->GetParseDirFlags() | TRV_DIR_PARSE_SPECIAL |
                                       TRV_DIR_PARSE_DIR_LINKS_AS_FILES);
    return 1;
}

int TRV_ZipManager::InitZipFiles()
{
    const char* destName = m_Operation.GetDestName();
    if (!destName || !*destName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::InitZipFiles: the destination file name is empty");
        return 0;
    }
    char normalized[TRV_MAX_PATH];
    if (!TRV_NormalizePath(destName, normalized, sizeof(normalized), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::InitZipFiles: Cannot get destination directory name.");
        return 0;
    }
    // An existing directory leaves the archive name to be made up, such as "Compressed Files
    // 2024-05-01 143005.zip". Anything else is read as a file path, whose parent directory must
    // exist already; it is not created.
    if (TRV_IsDirExists(normalized)) {
        m_DestDirectory = normalized;
        m_ArchiveName = "Compressed Files " + NowText() + ".zip";
    } else {
        char directory[TRV_MAX_PATH];
        if (!TRV_GetDirName(normalized, directory, sizeof(directory))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::InitZipFiles: Cannot get destination directory name.");
            return 0;
        }
        if (!TRV_IsDirExists(directory)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ZipManager::InitZipFiles: The specified destination directory does not exist - %s",
                       directory);
            return 0;
        }
        m_DestDirectory = directory;
        m_ArchiveName = TRV_GetFileName(normalized);
    }
    const uint32_t mode = m_Operation.GetDestMode();
    // The last branch of GetZipFile takes a mode it does not name as grouping by extension, so a
    // mode past the last one has to be refused here.
    if (mode > TRV_ZIP_DEST_PER_FILE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::InitZipFiles: invalid dest mode - %lu",
                   static_cast<unsigned long>(mode));
        return 0;
    }
    // In the other modes the archive name depends on a file, so creation waits for GetZipFile.
    if (mode != TRV_ZIP_DEST_ONE_ARCHIVE)
        return 1;
    // UniqueArchivePath and CreateZipFile take no lock themselves; they rely on the caller holding
    // this one.
    std::lock_guard<std::mutex> lock(m_ArchiveLock);
    const auto [stem, extension] = SplitName(m_ArchiveName);
    const std::string path = UniqueArchivePath(JoinPath(m_DestDirectory, stem) + "\x01" + extension);
    tagTRV_ZIP_ARCHIVE* archive = nullptr;
    uint32_t error = 0;
    return CreateZipFile(path, path, &archive, &error);
}

// The \x01 mark separates stem and extension where a dot would be ambiguous: "/in/a.txt\x01zip" is
// tried as "/in/a.txt.zip", then "/in/a.txt (Copy 1).zip", then "/in/a.txt (Copy 2).zip". The
// caller keeps m_ArchiveLock until CreateZipFile has entered the name in m_OwnPaths, or two
// workers could pick the same one.
std::string TRV_ZipManager::UniqueArchivePath(const std::string& base, const TRV_TreeWalker* dir)
{
    // base is "<path stem>\x01<extension>".
    const size_t mark = base.find('\x01');
    const std::string stem = base.substr(0, mark);
    const std::string extension = mark == std::string::npos ? "" : base.substr(mark + 1);
    const std::string dot = extension.empty() ? "" : "." + extension;
    auto reached = [dir](const std::string& path) {
        return dir ? dir->EntryPath(TRV_GetFileName(path.c_str())) : path;
    };
    std::string candidate = stem + dot;
    // An archive still being written does not have its final name on disk, so the disk test alone
    // would miss it; m_OwnPaths covers that case. The set is searched by the plain candidate,
    // because it holds readable paths, not those that lead through dir.
    for (uint32_t copy = 1; TRV_IsPathExists(reached(candidate).c_str()) || m_OwnPaths.count(candidate); ++copy)
        candidate = TRV_FormatString("%s (Copy %" PRIu32 ")%s", stem.c_str(), copy, dot.c_str());
    return reached(candidate);
}

std::string TRV_ZipManager::GroupArchivePath(const std::string& group) const
{
    // "/out", "backup.zip" and the group "2024" give "/out/backup (2024)\x01zip", the form
    // UniqueArchivePath expects. A group with a dot, such as "j.doe", is not mistaken for an
    // extension.
    const auto [stem, extension] = SplitName(m_ArchiveName);
    return JoinPath(m_DestDirectory, stem + " (" + group + ")") + "\x01" + extension;
}

int TRV_ZipManager::CreateZipFile(const std::string& path, const std::string& key, tagTRV_ZIP_ARCHIVE** archive,
                                  uint32_t* error, std::unique_ptr<TRV_TreeWalker> dir)
{
    // Until the push_back below the item belongs to this function alone, so an early return frees
    // it and leaves m_Archives and m_OwnPaths as they were.
    auto item = std::make_unique<tagTRV_ZIP_ARCHIVE>();
    item->Zip.reset(new (std::nothrow)
                        TRV_ZipFile(static_cast<int32_t>(m_Operation.GetZipLevel()), m_Operation.GetZipBuffer(), 0));
    if (!item->Zip || !item->Zip->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::CreateZipFile: cannot create ZIP file object");
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    // Writers have to take turns only if more than one stream may run and the archive is not tied
    // to a single file. A stream count other than 1 is treated as several.
    item->Shared = m_Operation.GetProcessOptions()->GetStreamCount() != 1 &&
                   m_Operation.GetDestMode() != TRV_ZIP_DEST_PER_FILE;
    if (!item->Zip->Create(path.c_str(), error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ZipManager::CreateZipFile: cannot create (ERR:%lu) ZIP file - %s",
                   static_cast<unsigned long>(*error), path.c_str());
        return 0;
    }
    item->Key = key;
    item->Path = path;
    item->Shown = dir ? dir->ShownPath(path) : path;
    item->Dir = std::move(dir);
    // The readable path goes in, because IsOwnOutput compares it with a task's full name. It stays
    // in the set after the archive is released, so a finished "a.txt.zip" is still recognised
    // later in the run.
    m_OwnPaths.insert(item->Shown);
    *archive = item.get();
    m_Archives.push_back(std::move(item));
    return 1;
}

int TRV_ZipManager::GetZipFile(TRV_FileTask* task, tagTRV_ZIP_ARCHIVE** archive, uint32_t* error)
{
    *archive = nullptr;
    *error = TRV_ERR_NONE;
    // Held from the look-up to the end of the creation: two workers bringing the first files of
    // one group would otherwise each create an archive for it.
    std::lock_guard<std::mutex> lock(m_ArchiveLock);
    const uint32_t mode = m_Operation.GetDestMode();
    if (mode == TRV_ZIP_DEST_ONE_ARCHIVE) {
        // In this mode only InitZipFiles creates the archive, so an empty list is an error and not
        // a reason to make one.
        if (m_Archives.empty()) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        *archive = m_Archives.front().get();
        return 1;
    }
    if (mode == TRV_ZIP_DEST_PER_FILE) {
        // Beside the file, in its directory reached from its input without
        // following a link: where its plain path leads by now may be out of
        // the tree.
        const std::string full = task->GetFullName();
        const tagTRV_TREE_FILE_CHECK check = task->GetTreeCheck();
        auto dir = std::make_unique<TRV_TreeWalker>();
        if (!dir->OpenParent(TRV_TreeWalker::RootOf(task->GetScanRoot(), full.c_str(), 0).c_str(), full.c_str(), &check,
                             error))
            return 0;
        if (dir->EntryPath(TRV_GetFileName(full.c_str())).empty()) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        const std::string path = UniqueArchivePath(full + "\x01" + kArchiveExtension, dir.get());
        // The walker moves into the archive because path leads through the directory it holds; it
        // has to live as long as the archive is written.
        return CreateZipFile(path, "", archive, error, std::move(dir));
    }
    std::string key;
    if (mode == TRV_ZIP_DEST_PER_YEAR) {
        const tagTRV_FILE_DATE* dates = task->GetFileDate();
        tagTRV_DATE date{};
        // The group is the year alone, as in "2024". A date that cannot be converted puts the file
        // in the "Unknown" group instead of failing it.
        key = TRV_ConvertAbsTime(TRV_GetCreationOrModification(dates->CreationDate, dates->ModificationDate), &date,
                                 nullptr)
                  ? TRV_FormatString("%d", static_cast<int>(date.Year))
                  : std::string(kUnknownOwner);
    } else if (mode == TRV_ZIP_DEST_PER_OWNER) {
        char owner[TRV_MAX_NAME] = {};
        key = NamePart(TRV_GetFileUser(task->GetFullName(), owner, sizeof(owner)) && owner[0] ? owner
                                                                                              : kUnknownOwner);
    } else {
        const char* extension = TRV_GetExtension(task->GetFileName());
        std::string upper = extension && *extension ? extension : kNoExtension;
        // Only a to z are raised: "txt" and "TXT" share one archive, while letters outside ASCII
        // keep their case.
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        key = NamePart(upper.c_str());
    }
    for (auto& item : m_Archives) {
        // Keys are compared after NamePart, so groups whose names become equal there share an
        // archive.
        if (!item->Key.empty() && item->Key == key) {
            *archive = item.get();
            return 1;
        }
    }
    return CreateZipFile(UniqueArchivePath(GroupArchivePath(key)), key, archive, error);
}

std::string TRV_ZipManager::MemberName(const TRV_FileTask* task) const
{
    const std::string full = task->GetFullName();
    std::string name = TRV_GetFileName(full.c_str());
    if (m_Operation.GetDestMode() != TRV_ZIP_DEST_PER_FILE && !task->IsDirectScan()) {
        std::string root = task->GetScanRoot();
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        // The closing "/" keeps the input "/data/in" from matching "/data/inbox/a.txt". For
        // "/data/in/sub/a.txt" the relative part is "sub/a.txt" and the name becomes
        // "in/sub/a.txt".
        const std::string prefix = root == "/" ? root : root + "/";
        if (!root.empty() && full.compare(0, prefix.size(), prefix) == 0) {
            const char* base = TRV_GetFileName(root.c_str());
            const std::string relative = full.substr(prefix.size());
            name = base && *base ? std::string(base) + "/" + relative : relative;
        }
    }
    // Inside the archive: "/" between parts, none in front, no "." or ".."
    // part that could lead an extraction elsewhere.
    std::string member;
    size_t start = 0;
    // The last part has no "/" behind it, so end becomes the length and start then passes it,
    // which ends the loop. As an example, "a//./../b" comes out as "a/_../b".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!member.empty())
                member += "/";
            member += part == ".." ? "_.." : part;
        }
        start = end + 1;
    }
    return member.empty() ? "_" : member;
}

int TRV_ZipManager::IsOwnOutput(const TRV_FileTask* task)
{
    // The marker is set once in the constructor, so it is read without the lock. It holds the
    // process number, as in ".hbk-tmp-4711-", and may stand anywhere in the file name.
    if (strstr(task->GetFileName(), m_TempMarker.c_str()))
        return 1;
    std::lock_guard<std::mutex> lock(m_ArchiveLock);
    return m_OwnPaths.count(task->GetFullName()) ? 1 : 0;
}

std::unique_ptr<TRV_ZipEngineWorker> TRV_ZipManager::CreateWorker()
{
    // Workers read the manager's own settings object, so they must not outlive it.
    return std::make_unique<TRV_ZipWorker>(this, &m_Operation);
}

// Works in three stages: close, read back, delete. A failure in the first two returns before the
// delete loop and no source is touched; inside the loop a failure concerns one source and the
// others go on. Both callers come without m_ArchiveLock, so a long read-back does not hold up
// GetZipFile.
uint32_t TRV_ZipManager::CloseArchive(tagTRV_ZIP_ARCHIVE* archive, int log, tagTRV_ZIP_FAILURE* last)
{
    uint32_t failures = 0;
    // Each failure overwrites *last, so after three the caller sees the third; the log, when asked
    // for, gets them all.
    auto fail = [&](const char* message, const std::string& path, uint32_t code) {
        if (log)
            ProcessError(message, path.c_str(), code);
        last->Message = message;
        last->Path = path;
        last->Code = code;
        ++failures;
    };
    uint32_t error = 0;
    // No member, no archive: nothing is written in its place (or over a
    // file already there).
    if (!archive->Zip->GetEntryCount()) {
        archive->Zip->Abort();
        archive->Moved.clear();
        return 0;
    }
    if (!archive->Zip->Close(&error)) {
        // IsRunFailed reports the run as failed once this is above zero. Failures of single
        // sources in the loop below do not raise it.
        m_LostArchives.fetch_add(1);
        fail("Cannot Close ZIP File", archive->Shown, error);
        return failures;
    }
    // Moved is filled only by a move, so other archives are not read back.
    if (archive->Moved.empty())
        return 0;
    // Every entry is read back and checked before any source goes.
    std::map<std::string, std::pair<uint64_t, uint32_t>> verified;
    // A name reported twice keeps the size and CRC of its last report; an earlier source of that
    // name then passes the check below only if both values match.
    if (!TRV_ZipFile::VerifyArchive(
            archive->Path.c_str(),
            [&](const char* name, uint64_t size, uint32_t crc) { verified[name] = {size, crc}; }, &error)) {
        m_LostArchives.fetch_add(1);
        fail("Cannot Verify ZIP File", archive->Shown, error);
        return failures;
    }
    // Each removed through the walker: never out of its input.
    TRV_TreeWalker walker;
    for (const tagTRV_ZIP_MOVED_FILE& moved : archive->Moved) {
        auto found = verified.find(moved.MemberName);
        if (found == verified.end() || found->second.first != moved.Size || found->second.second != moved.Crc) {
            fail("Cannot Verify ZIP File", moved.SourcePath, TRV_ERR_VERIFY_DIFFERENT);
            continue;
        }
        if (!TRV_HbkDeleteScanned(&walker, moved.ScanRoot.c_str(), moved.SourcePath.c_str(), moved.Check,
                                  moved.Attributes, m_Operation.GetProcessOptions(), nullptr, &error))
            fail("Cannot Delete Source File", moved.SourcePath, error);
    }
    archive->Moved.clear();
    return failures;
}

int TRV_ZipManager::ReleaseZipFile(tagTRV_ZIP_ARCHIVE* archive, TRV_FileTask* task, int keep)
{
    // Archives that take several files stay open until FinishRun.
    if (m_Operation.GetDestMode() != TRV_ZIP_DEST_PER_FILE || !archive)
        return 1;
    tagTRV_ZIP_FAILURE failure;
    uint32_t failures = 0;
    // Logging is off because the failure is recorded in the task below.
    if (keep)
        failures = CloseArchive(archive, 0, &failure);
    else
        archive->Zip->Abort();
    {
        std::lock_guard<std::mutex> lock(m_ArchiveLock);
        for (auto it = m_Archives.begin(); it != m_Archives.end(); ++it) {
            if (it->get() == archive) {
                // This destroys the archive, so the caller's pointer must not be used after the
                // return.
                m_Archives.erase(it);
                break;
            }
        }
    }
    if (!failures)
        return 1;
    TRV_ZipEngineWorker::SetTaskError(task, failure.Message, failure.Path.c_str(), failure.Code);
    return 0;
}

void TRV_ZipManager::FinishRun()
{
    std::vector<std::unique_ptr<tagTRV_ZIP_ARCHIVE>> archives;
    {
        std::lock_guard<std::mutex> lock(m_ArchiveLock);
        // The list is taken over under the lock, and the slow closing then runs without it.
        archives.swap(m_Archives);
    }
    for (auto& archive : archives) {
        tagTRV_ZIP_FAILURE failure;
        // Counts one error file per failure: two sources that could not be deleted add two.
        for (uint32_t n = CloseArchive(archive.get(), 1, &failure); n; --n)
            AddErrorFile();
    }
}
