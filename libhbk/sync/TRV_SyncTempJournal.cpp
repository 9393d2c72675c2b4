/*
 * Remembers which temporary files and set-aside names the runs of a synchronization made, so that
 * a later listing can tell them from the user's files and what a dead process left can be settled.
 * The record is a text file that writers append to, mirrored in sets in memory under one lock.
 * Load names the file and comes first, since with no name nothing is recorded. Lookups try memory,
 * then read the lines appended since, then try again. Compact rewrites the file with the lines
 * that still matter.
 */
#include "sync/TRV_SyncTempJournal.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/TRV_Errors.h"
#include "engine/TRV_SyncPairState.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_FileAppend.h"
#include "fs/TRV_FileSystem.h"
#include "process/TRV_ProcessId.h"
#include "sync/TRV_SyncReport.h"
#include "text/TRV_Time.h"

namespace {

// The random end mkstemp gives a prefix.
constexpr size_t kRandomEnd = 6;

// Kind, tag and directory make one key, as in "K12-3-4 /data/a". A tag that passed IsTag has no
// space, so the first space ends it whatever the directory holds.
std::string KeyOf(char kind, const std::string& tag, const std::string& directory)
{
    return std::string(1, kind) + tag + " " + directory;
}

// The process of a worker's tag ("<process>-<run>-<worker>").
std::string ProcessOf(const std::string& tag)
{
    return tag.substr(0, tag.find('-'));
}

// The directory and the name of a path ("/" for one in the root; "." for a
// bare name).
std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Join(const std::string& directory, const std::string& name)
{
    // The root already ends in a slash; without this case a name in it would become "//name" and
    // match no recorded path.
    return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The tag of a copy's temporary name ParseCopyTempName took: "[.]name.TAG.hbkftc".
std::string CopyTagOf(const std::string& name)
{
    // For "f.12-3-4.hbkftc" end is 8, the dot before the extension; the search back from 7 finds
    // the dot at 1, and the six characters between them are "12-3-4".
    const size_t end = name.size() - strlen(TRV_AtomicFile::kCopyTempExtension) - 1;
    const size_t dot = name.rfind('.', end - 1);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1, end - dot - 1);
}

// Takes digits and hyphens with a digit first: "12-3-4" passes, "" and "-3" do not. This keeps
// spaces and line ends out of a tag, which the lines of the file are split at.
int IsTag(const std::string& text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    for (char c : text) {
        if ((c < '0' || c > '9') && c != '-')
            return 0;
    }
    return 1;
}

int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// How long a directory's line is kept once its path leads elsewhere: the
// directory renamed holds its temporaries under its new name until a
// listing meets them there.
constexpr int64_t kMovedKeptNanoseconds = 7LL * 24 * 3600 * 1000000000LL;

// A text of an "S" line: escaped as the pair state escapes, tabs as well.
std::string EscapeField(const std::string& text)
{
    // Tabs part the three texts of an "S" line, so one inside a name would shift the fields when
    // ReadNew splits them.
    std::string out;
    for (char c : TRV_SyncPairState::Escape(text)) {
        if (c == '\t')
            out += "%09";
        else
            out.push_back(c);
    }
    return out;
}

std::string IdOf(uint64_t device, uint64_t inode)
{
    return std::to_string(device) + " " + std::to_string(inode);
}

// The space-separated numbers at the start of text (count of them), and
// where the rest starts; false when text has fewer.
bool TakeNumbers(const std::string& text, size_t count, std::vector<uint64_t>* numbers, size_t* rest)
{
    // Each number must be followed by a space, the last one too: with count 2, "5 6 /a" gives 5, 6
    // and rest 4, while "5 6" fails. Numbers taken before a failure stay in the vector, so callers
    // drop it then.
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t end = text.find(' ', at);
        // An end equal to at is an empty field, as two spaces in a row make.
        if (end == std::string::npos || end == at)
            return false;
        const std::string digits = text.substr(at, end - at);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        numbers->push_back(static_cast<uint64_t>(strtoull(digits.c_str(), nullptr, 10)));
        at = end + 1;
    }
    *rest = at;
    return true;
}

}  // namespace

// "job.state" gives "job.temps". A name without that ending gives an empty one, with which Record
// and Recording report success and write nothing.
std::string TRV_SyncTempJournal::FileNameOfState(const std::string& stateFile)
{
    const std::string state = ".state";
    if (stateFile.size() < state.size() || stateFile.compare(stateFile.size() - state.size(), state.size(), state) != 0)
        return std::string();
    return stateFile.substr(0, stateFile.size() - state.size()) + ".temps";
}

void TRV_SyncTempJournal::Load(const std::string& fileName)
{
    // All that was known of an earlier file is dropped, m_Own too: lines found in the file count
    // as other runs' until this object records them itself.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FileName = fileName;
    m_ReadTo = 0;
    m_ReadInode = 0;
    m_Paths.clear();
    m_Prefixes.clear();
    m_Places.clear();
    m_RandomEnds.clear();
    m_Own.clear();
    m_ById.clear();
    m_Asides.clear();
    m_SettledKeys.clear();
    ReadNew();
}

// Files one place under its key and under the shorter keys the lookups use. The caller holds
// m_Lock.
void TRV_SyncTempJournal::AddPlace(const Place& place)
{
    Place& kept = m_Places[KeyOf(place.Kind, place.Tag, place.Directory)];
    // A fresh entry has an empty tag and is filled; otherwise the newest time wins, so reading the
    // same lines again changes nothing.
    if (kept.Tag.empty() || kept.Time < place.Time)
        kept = place;
    // Names with a random end tell their process but not the worker, so they are looked up by
    // process and directory: tag "12-3-4" in /data/a gives "12 /data/a".
    if (place.Kind == 'A' || place.Kind == 'K')
        m_RandomEnds.insert(ProcessOf(place.Tag) + " " + place.Directory);
    if (place.Kind == 'K') {
        // By device and inode, a directory is found after a rename. Tag "12-3-4" in device 5,
        // inode 6 gives "C12-3-4 5 6" for copies and "A12 5 6" for random ends.
        m_ById.insert("C" + place.Tag + " " + IdOf(place.DirDevice, place.DirInode));
        m_ById.insert("A" + ProcessOf(place.Tag) + " " + IdOf(place.DirDevice, place.DirInode));
    }
}

// Reads the lines added since the last call, from m_ReadTo on, and merges them into memory.
// Malformed lines are skipped and nothing known is removed, so a second reading from the start
// does no harm. The caller holds m_Lock.
void TRV_SyncTempJournal::ReadNew()
{
    if (m_FileName.empty())
        return;
    tagTRV_FILE_INFO info{};
    uint32_t infoError = 0;
    // With no file, or one that cannot be looked at, what memory holds stays as it is.
    if (!TRV_GetFileInfo(m_FileName.c_str(), 0, &info, &infoError))
        return;
    // Rewritten by another run since (another file under the name, or a
    // shorter one): read again from the start.
    if (info.Inode != m_ReadInode || info.Size < m_ReadTo)
        m_ReadTo = 0;
    m_ReadInode = info.Inode;
    std::ifstream in(m_FileName, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(m_ReadTo));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            break;  // a line still being appended
        // Counted before the line is checked, so a malformed one is passed over for good. The
        // unfinished last line is not counted, and the next call reads it whole.
        m_ReadTo += line.size() + 1;
        if (line.size() < 3 || line[1] != ' ')
            continue;
        if (line[0] == 'S') {
            // "S <process> <time> <kind> <12 numbers...> <dir>\t<aside>\t<name>"
            const std::string text = line.substr(2);
            std::vector<uint64_t> head;
            size_t rest = 0;
            // The kind is one character at rest with a space after it; both must be there before
            // text[rest] is used.
            if (!TakeNumbers(text, 2, &head, &rest) || rest + 2 > text.size() || text[rest + 1] != ' ')
                continue;
            Aside aside;
            aside.Process = static_cast<int32_t>(head[0]);
            aside.Time = static_cast<int64_t>(head[1]);
            aside.Record.Kind = text[rest];
            std::vector<uint64_t> numbers;
            const std::string tail = text.substr(rest + 2);
            // Ten numbers must be there, but the tenth is not used. Their order is the one
            // AsideLine writes.
            if (!TakeNumbers(tail, 10, &numbers, &rest))
                continue;
            const std::string texts = tail.substr(rest);
            const size_t first = texts.find('\t');
            // Both tabs are required: the directory stands before the first, the aside name
            // between them, and the name it had after the second.
            const size_t second = first == std::string::npos ? first : texts.find('\t', first + 1);
            if (second == std::string::npos)
                continue;
            tagTRV_ASIDE& record = aside.Record;
            record.DirDevice = numbers[0];
            record.DirInode = numbers[1];
            record.Device = numbers[2];
            record.Inode = numbers[3];
            record.Size = numbers[4];
            record.Modification = numbers[5];
            record.Change = numbers[6];
            record.CopyDevice = numbers[7];
            record.CopyInode = numbers[8];
            record.Directory = TRV_SyncPairState::Unescape(texts.substr(0, first));
            record.Aside = TRV_SyncPairState::Unescape(texts.substr(first + 1, second - first - 1));
            record.Name = TRV_SyncPairState::Unescape(texts.substr(second + 1));
            const std::string key = AsideKey(record.DirDevice, record.DirInode, record.Aside);
            // The line of a settled aside stays in the file until a Compact. Without this check,
            // reading it again would bring the entry back.
            if (!m_SettledKeys.count(key))
                m_Asides[key] = aside;
            continue;
        }
        if (line[0] == 'K') {
            // "K <tag> <time> <device> <inode> <directory>"
            const size_t tagEnd = line.find(' ', 2);
            if (tagEnd == std::string::npos)
                continue;
            std::vector<uint64_t> numbers;
            size_t rest = 0;
            const std::string tail = line.substr(tagEnd + 1);
            // A line that ends after its numbers names no directory and is skipped.
            if (!TakeNumbers(tail, 3, &numbers, &rest) || rest >= tail.size())
                continue;
            Place place;
            place.Kind = 'K';
            place.Tag = line.substr(2, tagEnd - 2);
            if (!IsTag(place.Tag))
                continue;
            place.Time = static_cast<int64_t>(numbers[0]);
            place.DirDevice = numbers[1];
            place.DirInode = numbers[2];
            place.Directory = TRV_SyncPairState::Unescape(tail.substr(rest));
            AddPlace(place);
            continue;
        }
        if (line[0] == 'C' || line[0] == 'A') {
            // "<kind> <tag> <time> <directory>"
            const size_t tagEnd = line.find(' ', 2);
            const size_t timeEnd = tagEnd == std::string::npos ? tagEnd : line.find(' ', tagEnd + 1);
            // As with the "K" lines, an empty directory makes the line useless.
            if (timeEnd == std::string::npos || timeEnd + 1 >= line.size())
                continue;
            Place place;
            place.Kind = line[0];
            place.Tag = line.substr(2, tagEnd - 2);
            const std::string time = line.substr(tagEnd + 1, timeEnd - tagEnd - 1);
            if (!IsTag(place.Tag) || time.empty() || time.find_first_not_of("0123456789") != std::string::npos)
                continue;
            place.Time = static_cast<int64_t>(strtoll(time.c_str(), nullptr, 10));
            place.Directory = TRV_SyncPairState::Unescape(line.substr(timeEnd + 1));
            AddPlace(place);
            continue;
        }
        // What is left are whole paths ("T") and prefixes without their random end ("P"). Record
        // appends neither kind; Compact carries them over while their files are there. Other kinds
        // are ignored.
        const std::string path = TRV_SyncPairState::Unescape(line.substr(2));
        if (line[0] == 'T')
            m_Paths.insert(path);
        else if (line[0] == 'P')
            m_Prefixes.insert(path);
    }
}

// Makes the directory of the journal before the first append. m_Made is set only after success, so
// a failure is tried again by the next record.
int TRV_SyncTempJournal::EnsureDirectory(uint32_t* error)
{
    if (!m_Made) {
        const size_t slash = m_FileName.rfind('/');
        if (slash != std::string::npos && !TRV_CreateDirectory(m_FileName.substr(0, slash).c_str(), error))
            return 0;
        m_Made = 1;
    }
    return 1;
}

int TRV_SyncTempJournal::Record(const std::string& directory, const std::string& tag, uint32_t* error)
{
    // Zero for both ids means the directory is known by its path alone, which selects the "C" and
    // "A" lines instead of one "K" line.
    return Record(directory, 0, 0, tag, error);
}

// Appends the place where a worker makes its temporaries, once for each tag and directory. A
// return of 1 means no error, not that a line was written: without a file name, a directory or a
// proper tag there is nothing to do.
int TRV_SyncTempJournal::Record(const std::string& directory, uint64_t dirDevice, uint64_t dirInode,
                                const std::string& tag, uint32_t* error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty() || directory.empty() || !IsTag(tag))
        return 1;
    const bool byId = dirDevice || dirInode;
    const std::string ownKey = KeyOf(byId ? 'K' : 'C', tag, directory);
    // Already written by this object. Workers can therefore call this for each file without the
    // journal growing by a line each time.
    if (m_Own.count(ownKey))
        return 1;
    if (!EnsureDirectory(error))
        return 0;
    const int64_t now = NowNanoseconds();
    std::vector<Place> places;
    // One "K" line serves both sorts of temporary names, as in "K 12-3-4 <time> 5 6 /data/a".
    // Without ids, the copies and the random ends get a line each.
    if (byId)
        places.push_back({'K', tag, now, directory, dirDevice, dirInode});
    else
        places = {{'C', tag, now, directory, 0, 0}, {'A', tag, now, directory, 0, 0}};
    std::string lines;
    for (const Place& place : places) {
        lines += std::string(1, place.Kind) + " " + place.Tag + " " + std::to_string(place.Time) + " " +
                 (byId ? IdOf(place.DirDevice, place.DirInode) + " " : std::string()) +
                 TRV_SyncPairState::Escape(place.Directory) + "\n";
    }
    // One append of whole lines: the lines of several writers never
    // interleave.
    if (!TRV_AppendToFile(m_FileName.c_str(), lines.data(), lines.size(), error))
        return 0;
    // Memory follows the file: had the append failed, m_Own would not hold the key and the next
    // call would try again.
    for (const Place& place : places) {
        AddPlace(place);
        m_Own.insert(KeyOf(place.Kind, tag, directory));
    }
    return 1;
}

// Tells from memory alone whether a path is a recorded temporary: first by the whole path or its
// prefix, then by what its name says of its maker. The caller holds m_Lock.
int TRV_SyncTempJournal::HoldsLocked(const std::string& path) const
{
    if (m_Paths.count(path) ||
        (path.size() > kRandomEnd && m_Prefixes.count(path.substr(0, path.size() - kRandomEnd))))
        return 1;
    // A bare name has no directory to compare with the places.
    if (path.find('/') == std::string::npos)
        return 0;
    const std::string directory = DirectoryOf(path);
    const std::string name = NameOf(path);
    // A copy's name carries the whole tag, so the very worker must have recorded this directory.
    // Other temporary names give only the process, and a writer of 0 counts as no such name.
    if (TRV_AtomicFile::ParseCopyTempName(name.c_str(), nullptr, nullptr))
        return m_Places.count(KeyOf('C', CopyTagOf(name), directory)) ||
                       m_Places.count(KeyOf('K', CopyTagOf(name), directory))
                   ? 1
                   : 0;
    const int32_t writer = TRV_AtomicFile::WriterOfTempName(name.c_str());
    return writer && m_RandomEnds.count(std::to_string(writer) + " " + directory) ? 1 : 0;
}

int TRV_SyncTempJournal::IsRecorded(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Memory answers first, and only a miss costs a look at the file, where another run may have
    // added the place meanwhile.
    if (HoldsLocked(path))
        return 1;
    ReadNew();
    return HoldsLocked(path);
}

std::string TRV_SyncTempJournal::AsideKey(uint64_t dirDevice, uint64_t dirInode, const std::string& name)
{
    // The ids stand for the directory, so the key outlives a rename of it. The name comes last and
    // may hold spaces, since the key is never split again.
    return IdOf(dirDevice, dirInode) + " " + name;
}

std::string TRV_SyncTempJournal::AsideLine(const Aside& aside)
{
    // The numbers go out in the order in which ReadNew puts them back; a change here needs the
    // same change there.
    const tagTRV_ASIDE& r = aside.Record;
    std::string line = "S " + std::to_string(aside.Process) + " " + std::to_string(aside.Time) + " " +
                       std::string(1, r.Kind);
    for (uint64_t number : {r.DirDevice, r.DirInode, r.Device, r.Inode, r.Size, r.Modification, r.Change,
                            r.CopyDevice, r.CopyInode})
        line += " " + std::to_string(number);
    // Ten numbers in all: the last one kept for what a later build adds.
    line += " 0 " + EscapeField(r.Directory) + "\t" + EscapeField(r.Aside) + "\t" + EscapeField(r.Name) + "\n";
    return line;
}

// Like IsRecorded, but it also knows the set-aside names and finds a directory by its ids when its
// path has changed.
int TRV_SyncTempJournal::IsRecordedIn(const std::string& directory, uint64_t dirDevice, uint64_t dirInode,
                                      const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto holds = [&]() {
        if (m_Asides.count(AsideKey(dirDevice, dirInode, name)) || HoldsLocked(Join(directory, name)))
            return 1;
        // Zero ids say the directory could not be identified, which leaves only the lookups above.
        if (!dirDevice && !dirInode)
            return 0;
        // For device 5 and inode 6 a copy tagged "12-3-4" is looked up as "C12-3-4 5 6", and a
        // random end of process 12 as "A12 5 6", just as AddPlace stored them.
        const std::string id = " " + IdOf(dirDevice, dirInode);
        if (TRV_AtomicFile::ParseCopyTempName(name.c_str(), nullptr, nullptr))
            return m_ById.count("C" + CopyTagOf(name) + id) ? 1 : 0;
        const int32_t writer = TRV_AtomicFile::WriterOfTempName(name.c_str());
        return writer && m_ById.count("A" + std::to_string(writer) + id) ? 1 : 0;
    };
    if (holds())
        return 1;
    ReadNew();
    return holds();
}

// Call before the rename that sets the file aside, and do not rename when it returns 0: the
// journal would then know nothing of the new name.
int TRV_SyncTempJournal::Recording(const tagTRV_ASIDE& aside, uint32_t* error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty())
        return 1;
    if (!EnsureDirectory(error))
        return 0;
    Aside entry;
    entry.Process = TRV_GetCurrentProcessId();
    entry.Time = NowNanoseconds();
    entry.Record = aside;
    // Handed to the system in one write before the rename: a process killed
    // from here on has it in the file.
    const std::string line = AsideLine(entry);
    if (!TRV_AppendToFile(m_FileName.c_str(), line.data(), line.size(), error))
        return 0;
    const std::string key = AsideKey(aside.DirDevice, aside.DirInode, aside.Aside);
    // The same aside name may be used again in a directory after it was settled. Left in
    // m_SettledKeys, its new line would be ignored when read back.
    m_SettledKeys.erase(key);
    m_Asides[key] = std::move(entry);
    return 1;
}

// Forgets an aside its maker has dealt with. Nothing is written; the key in m_SettledKeys keeps
// the old line from being taken up again, and the next Compact leaves it out.
void TRV_SyncTempJournal::Settled(const tagTRV_ASIDE& aside)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const std::string key = AsideKey(aside.DirDevice, aside.DirInode, aside.Aside);
    m_Asides.erase(key);
    m_SettledKeys.insert(key);
}

int TRV_SyncTempJournal::IsGone(const Aside& aside) const
{
    return TRV_IsWriterProcessAlive(aside.Process, aside.Time) ? 0 : 1;
}

// Settles one aside and reports how it went. The key must be in m_Asides and the caller holds
// m_Lock. A directory that is not empty replaces the recorded path, for one met under another
// name.
TRV_SyncTempJournal::Settlement TRV_SyncTempJournal::SettleLocked(const std::string& key,
                                                                  const std::string& directory)
{
    Settlement done;
    done.Aside = m_Asides.at(key).Record;
    if (!directory.empty())
        done.Aside.Directory = directory;
    // Beside the name it had, as a conflict's older file is kept.
    const uint64_t stamp = done.Aside.Modification ? done.Aside.Modification : TRV_GetAbsTime();
    // The name is stamped with the file's own modification time, or with the present time when
    // that was recorded as 0.
    const std::string conflict = TRV_SyncReport::GetConflictName(done.Aside.Name.c_str(), stamp, 1);
    done.Outcome = TRV_SettleAside(-1, done.Aside, conflict, &done.Error);
    if (done.Outcome == TRV_ASIDE_CONFLICT)
        done.Under = conflict;
    // With these two outcomes the aside still needs work, so the entry stays and Compact writes
    // its line for a later try.
    if (done.Outcome != TRV_ASIDE_NOT_REACHED && done.Outcome != TRV_ASIDE_LEFT) {
        m_Asides.erase(key);
        m_SettledKeys.insert(key);
    }
    return done;
}

// Settles the asides whose process is gone and returns the results worth reporting. Those already
// gone or not reached are left out; one that was left is included.
std::vector<TRV_SyncTempJournal::Settlement> TRV_SyncTempJournal::SettleLeft()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<Settlement> done;
    ReadNew();
    // The keys are collected first because SettleLocked erases from m_Asides, which must not
    // happen while a loop walks it.
    std::vector<std::string> keys;
    for (const auto& [key, aside] : m_Asides) {
        if (IsGone(aside))
            keys.push_back(key);
    }
    // Trees last: a file set aside inside one is settled in its place first.
    std::stable_sort(keys.begin(), keys.end(), [this](const std::string& a, const std::string& b) {
        // False sorts before true, so entries that are not trees come first; the stable sort
        // leaves the order within both groups alone.
        return (m_Asides.at(a).Record.Kind == TRV_ASIDE_TREE) < (m_Asides.at(b).Record.Kind == TRV_ASIDE_TREE);
    });
    for (const std::string& key : keys) {
        Settlement settled = SettleLocked(key, std::string());
        if (settled.Outcome != TRV_ASIDE_GONE && settled.Outcome != TRV_ASIDE_NOT_REACHED)
            done.push_back(std::move(settled));
    }
    return done;
}

// Returns 0 when the name is no recorded aside, and 1 when it is, even if it was not settled; the
// outcome in done, which may be null, tells the difference.
int TRV_SyncTempJournal::SettleFound(const std::string& directory, uint64_t dirDevice, uint64_t dirInode,
                                     const std::string& name, Settlement* done)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const std::string key = AsideKey(dirDevice, dirInode, name);
    if (!m_Asides.count(key)) {
        ReadNew();
        if (!m_Asides.count(key))
            return 0;
    }
    // The process that set it aside still runs and may yet put it back, so it is left alone and
    // reported as not reached.
    if (!IsGone(m_Asides.at(key))) {
        if (done) {
            done->Aside = m_Asides.at(key).Record;
            done->Outcome = TRV_ASIDE_NOT_REACHED;
        }
        return 1;
    }
    Settlement settled = SettleLocked(key, directory);
    if (done)
        *done = std::move(settled);
    return 1;
}

// Writes the journal anew, checking each place, path and prefix against what its directory holds
// now. Pass a nonzero ownCommitted only when this run has no temporaries left, as its own places
// are then dropped unseen.
void TRV_SyncTempJournal::Compact(int ownCommitted)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty())
        return;
    // The new file is made from memory alone, so lines other runs have appended up to here must be
    // read first.
    ReadNew();
    // What each directory holds, read once for all the lines that name it.
    struct Entry {
        char Kind;
        // Points into the sets and the map of this object, which stay unchanged while the lock is
        // held.
        const std::string* Text;  // a path, a prefix, or the key of a place
    };
    std::unordered_map<std::string, std::vector<Entry>> byDirectory;
    for (const std::string& path : m_Paths)
        byDirectory[DirectoryOf(path)].push_back({'T', &path});
    for (const std::string& prefix : m_Prefixes)
        byDirectory[DirectoryOf(prefix)].push_back({'P', &prefix});
    for (const auto& [key, place] : m_Places) {
        // This run's own, none of its temporaries left: nothing to look at.
        if (ownCommitted && m_Own.count(key))
            continue;
        byDirectory[place.Directory].push_back({place.Kind, &key});
    }
    std::vector<std::string> lines;
    std::vector<std::string> names;
    for (const auto& [directory, entries] : byDirectory) {
        uint32_t listError = 0;
        names.clear();
        // A directory that is gone gives no names and no keepAll, so its paths and prefixes are
        // dropped; its places may still be kept by the checks further down.
        const int listed = TRV_GetDirEntryNames(directory.c_str(), &names, &listError);
        // A directory that cannot be read now keeps its lines (only one
        // that is gone has no temporaries).
        const bool keepAll = !listed && listError != TRV_ERR_NOT_FOUND;
        std::unordered_set<std::string> present;
        std::unordered_set<std::string> copyTags;
        std::unordered_set<int32_t> writers;
        for (const std::string& name : names) {
            present.insert(name);
            // A name counts either for its worker's tag or for its writer's process, matching the
            // two ways places are looked up.
            if (TRV_AtomicFile::ParseCopyTempName(name.c_str(), nullptr, nullptr))
                copyTags.insert(CopyTagOf(name));
            else if (const int32_t writer = TRV_AtomicFile::WriterOfTempName(name.c_str()))
                writers.insert(writer);
        }
        for (const Entry& entry : entries) {
            if (entry.Kind == 'T' || entry.Kind == 'P') {
                const std::string start = NameOf(*entry.Text);
                bool holds = keepAll;
                if (entry.Kind == 'T') {
                    holds = holds || present.count(start);
                } else {
                    // A prefix holds if some name is exactly six characters longer and starts with
                    // it: "a." matches "a.Xy12Zq" but not "a.txt".
                    for (size_t i = 0; !holds && i < names.size(); ++i)
                        holds = names[i].size() == start.size() + kRandomEnd &&
                                names[i].compare(0, start.size(), start) == 0;
                }
                if (holds)
                    lines.push_back(std::string(1, entry.Kind) + " " + TRV_SyncPairState::Escape(*entry.Text) + "\n");
                continue;
            }
            const Place& place = m_Places.at(*entry.Text);
            const std::string process = ProcessOf(place.Tag);
            const bool ofWriter = writers.count(static_cast<int32_t>(strtol(process.c_str(), nullptr, 10))) > 0;
            // A "C" place needs a copy with its own tag, an "A" place a random end of its process,
            // and a "K" place either of them.
            bool holds = keepAll || (place.Kind == 'C'   ? copyTags.count(place.Tag) > 0
                                     : place.Kind == 'A' ? ofWriter
                                                         : copyTags.count(place.Tag) > 0 || ofWriter);
            // A directory recorded by its device and inode that its path no
            // longer leads to (renamed since) keeps its line for a while: a
            // listing meets its temporaries under the new name.
            if (!holds && place.Kind == 'K') {
                tagTRV_FILE_INFO info{};
                uint32_t infoError = 0;
                const bool same = TRV_GetFileInfo(directory.c_str(), 0, &info, &infoError) &&
                                  info.Device == place.DirDevice && info.Inode == place.DirInode;
                // If the path still leads to the same directory, the listing has shown that
                // nothing is left there. Otherwise the line lives seven days from its recording:
                // one three days old stays, one eight days old goes.
                holds = !same && NowNanoseconds() - place.Time < kMovedKeptNanoseconds;
            }
            // Another run's worker that may still be at work keeps its
            // line: it writes each directory's once.
            if (!holds && !m_Own.count(*entry.Text))
                holds = TRV_IsWriterProcessAlive(static_cast<int32_t>(strtol(process.c_str(), nullptr, 10)),
                                                 place.Time) != 0;
            // Written as Record writes it and with its first time, not the present one; a new time
            // at each rewrite would keep a moved directory's line forever.
            if (holds)
                lines.push_back(std::string(1, place.Kind) + " " + place.Tag + " " + std::to_string(place.Time) +
                                " " +
                                (place.Kind == 'K' ? IdOf(place.DirDevice, place.DirInode) + " " : std::string()) +
                                TRV_SyncPairState::Escape(place.Directory) + "\n");
        }
    }
    // The aside names not settled: a stopped run's (this one's own left
    // where a put back failed) until a run settles them, another run's at
    // work as well.
    for (const auto& [key, aside] : m_Asides)
        lines.push_back(AsideLine(aside));
    uint32_t error = 0;
    // Nothing recorded yet and nothing to keep: no file.
    if (lines.empty() && !TRV_IsPathExists(m_FileName.c_str()))
        return;
    TRV_AtomicFile file;
    // A failure here or in a write returns before the Commit and leaves the read position as it
    // was.
    if (!file.Create(m_FileName.c_str(), &error))
        return;
    for (const std::string& line : lines) {
        if (!file.Write(line, &error))
            return;
    }
    // The name now leads to the new file, where the old offset means nothing, so the next ReadNew
    // starts from its beginning.
    if (file.Commit(&error)) {
        m_ReadTo = 0;
        m_ReadInode = 0;
    }
}
