/*
 * Keeps a line-based text record of what both sides of a pair list held when a run ended, for the
 * next run to compare against. Load parses it into the "last" maps, which the lookups read; the
 * Record methods fill separate "now" maps under m_Lock, and Save writes those out as the new
 * record. Load has to come first, as it sets the file name and roots and clears whatever was
 * recorded. MarkEmptied and SaveMarks go another way: they write the loaded lines back with marks
 * added, for a run that does not replace the record.
 */
#include "engine/TRV_SyncPairState.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"

namespace {

constexpr const char* kStateDirectory = "sync";
// The times a file system of 2-second times may give a copy: within 2
// seconds of its source's (100 ns units).
constexpr uint64_t kCoarseWindow = 20000000ULL;

}  // namespace

// The name depends on the command and on the pairs in their order, so the same pairs listed in
// another order get another record. A failed digest gives "" too; Load takes that name for no
// state and Save refuses it.
std::string TRV_SyncPairState::BuildFileName(const char* dataDirectory, const char* commandName,
                                             const std::vector<std::pair<std::string, std::string>>& pairs)
{
    // Without a data directory there is no place for the record.
    if (!dataDirectory || !*dataDirectory)
        return std::string();
    std::string key = commandName ? commandName : "";
    for (const auto& pair : pairs) {
        // The NUL, which no path can hold, keeps the parts apart: without it the pairs ("ab", "c")
        // and ("a", "bc") would give the same key and share one record.
        key.push_back('\0');
        key += pair.first;
        key.push_back('\0');
        key += pair.second;
    }
    uint8_t digest[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    if (!TRV_CalcBufferSignature(0, key.data(), key.size(), digest, &length) ||
        !TRV_FormatSignature(digest, length, text, sizeof(text)))
        return std::string();
    return std::string(dataDirectory) + "/" + kStateDirectory + "/" + text + ".state";
}

// A record line ends at LF, so a raw LF in a name would split its line in two. '%' is escaped as
// well, so that a name that really holds "%0A" is written "%250A" and comes back as "%0A", not as
// a line break.
std::string TRV_SyncPairState::Escape(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '\n')
            out += "%0A";
        else if (c == '\r')
            out += "%0D";
        else
            out.push_back(c);
    }
    return out;
}

// Decodes a '%' followed by two hex digits, of either case; any other '%' stays as it is, so
// "100%" is given back unchanged.
std::string TRV_SyncPairState::Unescape(const std::string& text)
{
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound covers both digits: the second one is read below only when the first was
        // valid, which means this test held.
        const int high = text[i] == '%' && i + 2 < text.size() ? hex(text[i + 1]) : -1;
        const int low = high >= 0 ? hex(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            // With the loop's own step this passes the whole escape, so a decoded '%' is not taken
            // for the start of another one.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Gives "3 D a/b" for directory a/b of pair 3. Save, HasRootEntries and RootEntries cut the key up
// by this layout (number, space, one letter, space, path), so they must change with it. The path
// is unescaped here, and a file and a directory of the same name have different keys.
std::string TRV_SyncPairState::Key(uint32_t pair, const std::string& relative, int directory)
{
    return std::to_string(pair) + (directory ? " D " : " F ") + relative;
}

int TRV_SyncPairState::Load(const std::string& fileName)
{
    // Empty roots turn off the check of whose record it is, and a later Save then writes no roots.
    return Load(fileName, {});
}

int TRV_SyncPairState::Load(const std::string& fileName,
                            const std::vector<std::pair<std::string, std::string>>& roots)
{
    m_FileName = fileName;
    m_HasState = 0;
    m_Foreign = 0;
    m_Last.clear();
    m_Now.clear();
    m_LastRoots.clear();
    m_NowRoots.clear();
    m_Lines.clear();
    m_Emptied.clear();
    m_Marks.clear();
    m_LastIdentity.clear();
    m_NowIdentity.clear();
    // Set before the early returns, so that a first run, which finds no file, still saves the
    // roots that the next Load checks.
    m_RootPaths = roots;
    if (fileName.empty() || !TRV_IsPathExists(fileName.c_str()))
        return 1;
    // Every byte of a line is the line's own but the escapes of '%', CR and
    // LF: a backslash in a name is a backslash.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return 0;
    std::unordered_map<uint32_t, std::pair<std::string, std::string>> named;
    // Marks of files changed on a side, applied once every file is read.
    std::vector<std::pair<std::string, int>> changed;
    std::string line;
    while (std::getline(in, line)) {
        // A line needs its number, a space, a letter and one more character; anything shorter is
        // skipped and is not kept in m_Lines either.
        const size_t first = line.find(' ');
        if (first == std::string::npos || first + 3 > line.size())
            continue;
        // Kept before the kind is looked at, so that a rewrite with marks gives back lines that
        // are not understood below as well.
        m_Lines.push_back(line);
        const uint32_t pair = static_cast<uint32_t>(strtoul(line.substr(0, first).c_str(), nullptr, 10));
        const char kind = line[first + 1];
        Values values;
        size_t path = first + 3;
        if (kind == 'R') {
            // "<source device> <dest device>"
            char* end = nullptr;
            const uint64_t sourceDevice = strtoull(line.c_str() + path, &end, 10);
            m_LastRoots[pair] = {sourceDevice, strtoull(end, nullptr, 10)};
            continue;
        }
        if (kind == 'A' || kind == 'B') {
            (kind == 'A' ? named[pair].first : named[pair].second) = Unescape(line.substr(path));
            continue;
        }
        if (kind == 'E') {
            // Pair and side share one number: side 1 of pair 3 is (3 << 1) | 1 = 7. The identities
            // use the same key.
            m_Emptied.push_back((static_cast<uint64_t>(pair) << 1) | (line[path] == '1' ? 1u : 0u));
            continue;
        }
        if (kind == 'I') {
            // "<side> <fsid> <inode> <birth time>"
            m_LastIdentity[(static_cast<uint64_t>(pair) << 1) | (line[path] == '1' ? 1u : 0u)] =
                path + 2 <= line.size() ? line.substr(path + 2) : std::string();
            continue;
        }
        if (kind == 'C') {
            // "<side> <path>"
            if (path + 2 <= line.size())
                changed.emplace_back(Key(pair, Unescape(line.substr(path + 2)), 0), line[path] == '1' ? 2 : 1);
            continue;
        }
        if (kind == 'T' || kind == 'S' || kind == 'K') {
            // "<size> <time> <path>", "<size> <source time> <dest time>
            // <path>", and the inodes and change times after the times
            size_t at = path;
            // Zeroed, so that the inodes and change times of an S line, which has three numbers,
            // read as 0: not seen.
            uint64_t numbers[7] = {};
            const int count = kind == 'T' ? 2 : kind == 'S' ? 3 : 7;
            int i = 0;
            for (; i < count; ++i) {
                // Only the counted numbers are split off at spaces, so the path may hold spaces:
                // "0 S 5 100 0 a b" gives size 5, source time 100, destination time 0 and the path
                // "a b".
                const size_t space = line.find(' ', at);
                if (space == std::string::npos)
                    break;
                numbers[i] = strtoull(line.substr(at, space - at).c_str(), nullptr, 10);
                at = space + 1;
            }
            // A line cut off within its numbers is dropped whole, as no path can be told from it.
            if (i < count)
                continue;
            values.Known = 1;
            values.Size = numbers[0];
            if (kind == 'T') {
                values.Time = numbers[1];
            } else {
                values.SourceTime = numbers[1];
                values.DestTime = numbers[2];
                // S and K lines have no common time, so it is rebuilt: the source's, or the
                // destination's where the source's is 0. "0 S 5 0 100 a" gives 100.
                values.Time = numbers[1] ? numbers[1] : numbers[2];
                values.SourceInode = numbers[3];
                values.SourceChange = numbers[4];
                values.DestInode = numbers[5];
                values.DestChange = numbers[6];
            }
            path = at;
        }
        // D and F lines arrive here with Known 0: Contains finds them, FindFile does not. A later
        // line for the same item replaces an earlier one.
        m_Last[Key(pair, Unescape(line.substr(path)), kind == 'D')] = values;
    }
    // A mark for a file the record does not hold is dropped; marks for both sides add up to 3.
    for (const auto& [key, side] : changed) {
        const auto it = m_Last.find(key);
        if (it != m_Last.end())
            it->second.Changed |= side;
    }
    // The loop ends with the stream failed at a normal end of file too, so only bad() tells a read
    // error. m_HasState is still 0 here, which keeps SaveMarks and MarkEmptied from writing a
    // half-read record back.
    if (in.bad()) {
        m_Last.clear();
        m_Lines.clear();
        return 0;
    }
    // Only the record of these roots: another pair list's (or one that
    // names none, of an older kind) would delete or overwrite by what
    // another tree held.
    if (!roots.empty()) {
        // Each given pair must be named with exactly the same two paths; the loop after it catches
        // a record that names more pairs than were given.
        for (uint32_t pair = 0; pair < roots.size() && !m_Foreign; ++pair) {
            const auto it = named.find(pair);
            m_Foreign = it == named.end() || it->second != roots[pair] ? 1 : 0;
        }
        for (const auto& [pair, paths] : named)
            m_Foreign = m_Foreign || pair >= roots.size() ? 1 : 0;
        // The return value is still 1, with m_HasState 0: the run goes on as a first one.
        // m_RootPaths is kept, so Save writes this run's own roots.
        if (m_Foreign) {
            m_Last.clear();
            m_LastRoots.clear();
            m_Lines.clear();
            m_Emptied.clear();
            m_LastIdentity.clear();
            return 1;
        }
    }
    m_HasState = 1;
    return 1;
}

int TRV_SyncPairState::Contains(uint32_t pair, const std::string& relative, int directory) const
{
    // Takes no lock: only Load changes m_Last, so it must not run while lookups do.
    return m_Last.count(Key(pair, relative, directory)) ? 1 : 0;
}

int TRV_SyncPairState::FindFile(uint32_t pair, const std::string& relative, uint64_t* size, uint64_t* time) const
{
    // Does not look at the change marks, unlike FindFileSide: a marked file is still found here.
    const auto it = m_Last.find(Key(pair, relative, 0));
    if (it == m_Last.end() || !it->second.Known)
        return 0;
    *size = it->second.Size;
    *time = it->second.Time;
    return 1;
}

int TRV_SyncPairState::FindFileSide(uint32_t pair, const std::string& relative, int destSide, uint64_t* size,
                                    uint64_t* time, int* exact, SideSeen* seen) const
{
    const auto it = m_Last.find(Key(pair, relative, 0));
    // The mark counts for its own side only: with Changed 2 the destination is not found, while
    // the source still is.
    if (it == m_Last.end() || !it->second.Known || (it->second.Changed & (destSide ? 2 : 1)))
        return 0;
    const Values& values = it->second;
    // For "0 S 5 100 0 a" the source gets 100 with exact 1; the destination, not seen then, gets
    // the common time 100 with exact 0.
    const uint64_t own = destSide ? values.DestTime : values.SourceTime;
    *size = values.Size;
    *time = own ? own : values.Time;
    *exact = own ? 1 : 0;
    if (seen) {
        seen->Time = own;
        seen->Inode = destSide ? values.DestInode : values.SourceInode;
        seen->Change = destSide ? values.DestChange : values.SourceChange;
    }
    return 1;
}

void TRV_SyncPairState::Record(uint32_t pair, const std::string& relative, int directory)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // emplace leaves an existing entry alone, so a file's recorded size and times survive a later
    // Record of the same key; RecordFile replaces them.
    m_Now.emplace(Key(pair, relative, directory), Values());
}

void TRV_SyncPairState::RecordFile(uint32_t pair, const std::string& relative, uint64_t size, uint64_t time,
                                   uint64_t sourceTime, uint64_t destTime)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The values go by position, here and in the overload below, so the order of the fields in
    // Values must not change without both.
    m_Now[Key(pair, relative, 0)] = Values{1, size, time, sourceTime, destTime, 0, 0, 0, 0, 0};
}

void TRV_SyncPairState::RecordFile(uint32_t pair, const std::string& relative, uint64_t size, uint64_t time,
                                   const SideSeen& source, const SideSeen& dest)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Now[Key(pair, relative, 0)] =
        Values{1, size, time, source.Time, dest.Time, source.Inode, source.Change, dest.Inode, dest.Change, 0};
}

// Adds to an entry RecordFile made before; without one, with another size or with no time seen,
// nothing changes.
void TRV_SyncPairState::RecordWritten(uint32_t pair, const std::string& relative, int destSide, uint64_t size,
                                      const SideSeen& seen, int coarse)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Now.find(Key(pair, relative, 0));
    if (it == m_Now.end() || !it->second.Known || it->second.Size != size || !seen.Time)
        return;
    Values& values = it->second;
    // Only the time the record holds for the file (the copy's source's):
    // a write that landed since is no agreement.
    uint64_t& time = destSide ? values.DestTime : values.SourceTime;
    // Subtracts the smaller from the larger, as an unsigned difference below zero would wrap to a
    // huge number.
    const uint64_t apart = seen.Time > values.Time ? seen.Time - values.Time : values.Time - seen.Time;
    // A time already held for this side must match exactly. Otherwise the common time decides: for
    // 50000000, a seen 40000000 is 10000000 apart and passes only when coarse; 20000000 is
    // 30000000 apart and never does. Exactly 20000000 apart still passes when coarse.
    if ((time && time != seen.Time) || (seen.Time != values.Time && (!coarse || apart > kCoarseWindow)))
        return;
    time = seen.Time;
    (destSide ? values.DestInode : values.SourceInode) = seen.Inode;
    (destSide ? values.DestChange : values.SourceChange) = seen.Change;
}

void TRV_SyncPairState::MarkChanged(uint32_t pair, const std::string& relative, int destSide)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Built as a finished line of the record, such as "2 C 1 a", but held in memory until
    // SaveMarks. Marking a file twice does no harm, since Load ORs the marks.
    m_Marks.push_back(std::to_string(pair) + " C " + (destSide ? "1 " : "0 ") + Escape(relative));
}

int TRV_SyncPairState::SaveMarks(uint32_t* error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Marks.empty() || !m_HasState || m_FileName.empty())
        return 1;
    // The record as it was, with the marks.
    TRV_AtomicFile file;
    if (!file.Create(m_FileName.c_str(), error))
        return 0;
    for (const std::string& line : m_Lines) {
        if (!file.Write(line + "\n", error))
            return 0;
    }
    for (const std::string& line : m_Marks) {
        if (!file.Write(line + "\n", error))
            return 0;
    }
    if (!file.Commit(error))
        return 0;
    // Moved over only after the commit: a failed write keeps the marks for another try, and a
    // later MarkEmptied writes them again with the rest.
    m_Lines.insert(m_Lines.end(), m_Marks.begin(), m_Marks.end());
    m_Marks.clear();
    return 1;
}

void TRV_SyncPairState::RecordIdentity(uint32_t pair, int side, const std::string& identity)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_NowIdentity[(static_cast<uint64_t>(pair) << 1) | (side ? 1u : 0u)] = identity;
}

int TRV_SyncPairState::FindIdentity(uint32_t pair, int side, std::string* identity) const
{
    const auto it = m_LastIdentity.find((static_cast<uint64_t>(pair) << 1) | (side ? 1u : 0u));
    // Load stores an empty text for a line that ends at its side; that counts as not said.
    if (it == m_LastIdentity.end() || it->second.empty())
        return 0;
    *identity = it->second;
    return 1;
}

void TRV_SyncPairState::RecordRoots(uint32_t pair, uint64_t sourceDevice, uint64_t destDevice)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_NowRoots[pair] = {sourceDevice, destDevice};
}

int TRV_SyncPairState::FindRoots(uint32_t pair, uint64_t* sourceDevice, uint64_t* destDevice) const
{
    const auto it = m_LastRoots.find(pair);
    if (it == m_LastRoots.end())
        return 0;
    *sourceDevice = it->second.first;
    *destDevice = it->second.second;
    return 1;
}

int TRV_SyncPairState::HasRootEntries(uint32_t pair) const
{
    // The space ends the number, so that pair 1 does not match "12 D a". Two characters further,
    // past the letter and its space, the path begins; a '/' from there on means the item lies
    // deeper than the root.
    const std::string prefix = std::to_string(pair) + " ";
    for (const auto& [key, values] : m_Last) {
        if (key.compare(0, prefix.size(), prefix) == 0 && key.find('/', prefix.size() + 2) == std::string::npos)
            return 1;
    }
    return 0;
}

std::vector<std::string> TRV_SyncPairState::RootEntries(uint32_t pair) const
{
    std::vector<std::string> names;
    const std::string prefix = std::to_string(pair) + " ";
    for (const auto& [key, values] : m_Last) {
        // The map has no order, so neither do the names; a caller that needs one must sort them.
        if (key.compare(0, prefix.size(), prefix) == 0 && key.find('/', prefix.size() + 2) == std::string::npos)
            names.push_back(key.substr(prefix.size() + 2) + (key[prefix.size()] == 'D' ? "/" : ""));
    }
    return names;
}

size_t TRV_SyncPairState::CountEntries(uint32_t pair) const
{
    const std::string prefix = std::to_string(pair) + " ";
    size_t count = 0;
    for (const auto& [key, values] : m_Last)
        count += key.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

int TRV_SyncPairState::IsMarkedEmptied(uint32_t pair, int side) const
{
    const uint64_t mark = (static_cast<uint64_t>(pair) << 1) | (side ? 1u : 0u);
    for (const uint64_t marked : m_Emptied) {
        if (marked == mark)
            return 1;
    }
    return 0;
}

int TRV_SyncPairState::MarkEmptied(uint32_t pair, int side, uint32_t* error)
{
    if (IsMarkedEmptied(pair, side))
        return 1;
    // The whole file is rewritten from m_Lines, which is the record only after a Load that found
    // one; so with no state the mark is refused, where SaveMarks just returns 1.
    if (m_FileName.empty() || !m_HasState) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    m_Emptied.push_back((static_cast<uint64_t>(pair) << 1) | (side ? 1u : 0u));
    m_Lines.push_back(std::to_string(pair) + " E " + (side ? "1" : "0"));
    // The record as it was, with the mark.
    TRV_AtomicFile file;
    if (!file.Create(m_FileName.c_str(), error))
        return 0;
    for (const std::string& line : m_Lines) {
        if (!file.Write(line + "\n", error))
            return 0;
    }
    return file.Commit(error);
}

void TRV_SyncPairState::TakeRecorded(TRV_SyncPairState* other)
{
    // Takes both locks without a deadlock, even if two states take from each other at once. The
    // other state must not be this one, as its mutex would be locked twice.
    std::scoped_lock lock(m_Lock, other->m_Lock);
    m_Now = std::move(other->m_Now);
    // A moved-from map is valid but its content is not specified, hence the clear. File name,
    // roots and change marks are not taken over, so this state needs its own Load before Save.
    other->m_Now.clear();
    m_NowRoots = std::move(other->m_NowRoots);
    other->m_NowRoots.clear();
    m_NowIdentity = std::move(other->m_NowIdentity);
    other->m_NowIdentity.clear();
}

// Writes what this run recorded and nothing of the loaded record: an item not recorded again is
// gone from it, and so are the marks of emptied sides and changed files.
int TRV_SyncPairState::Save(uint32_t* error)
{
    if (m_FileName.empty()) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    const size_t slash = m_FileName.rfind('/');
    if (slash != std::string::npos && !TRV_CreateDirectory(m_FileName.substr(0, slash).c_str(), error))
        return 0;
    TRV_AtomicFile file;
    if (!file.Create(m_FileName.c_str(), error))
        return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    for (const auto& [key, values] : m_Now) {
        const size_t first = key.find(' ');
        // The key up to its path, "0 D " or "0 F "; it stays so for an item without known values.
        std::string line = key.substr(0, first + 3);
        // Takes the kind that holds all that was seen. Size 5 and time 100 with neither side seen
        // gives "0 T 5 100 a"; with source time 100 it is "0 S 5 100 0 a"; an inode or change time
        // on either side makes it a K line.
        if (values.Known && (values.SourceInode || values.DestInode || values.SourceChange || values.DestChange))
            line = key.substr(0, first) + " K " + std::to_string(values.Size) + " " +
                   std::to_string(values.SourceTime) + " " + std::to_string(values.DestTime) + " " +
                   std::to_string(values.SourceInode) + " " + std::to_string(values.SourceChange) + " " +
                   std::to_string(values.DestInode) + " " + std::to_string(values.DestChange) + " ";
        else if (values.Known && (values.SourceTime || values.DestTime))
            line = key.substr(0, first) + " S " + std::to_string(values.Size) + " " +
                   std::to_string(values.SourceTime) + " " + std::to_string(values.DestTime) + " ";
        else if (values.Known)
            line = key.substr(0, first) + " T " + std::to_string(values.Size) + " " + std::to_string(values.Time) +
                   " ";
        line += Escape(key.substr(first + 3)) + "\n";
        if (!file.Write(line, error))
            return 0;
    }
    for (const auto& [pair, devices] : m_NowRoots) {
        const std::string line = std::to_string(pair) + " R " + std::to_string(devices.first) + " " +
                                 std::to_string(devices.second) + "\n";
        if (!file.Write(line, error))
            return 0;
    }
    for (const auto& [key, identity] : m_NowIdentity) {
        // The identity is written unescaped, so it must not hold a line break.
        const std::string line =
            std::to_string(key >> 1) + " I " + ((key & 1) ? "1 " : "0 ") + identity + "\n";
        if (!file.Write(line, error))
            return 0;
    }
    // Without these lines the next Load with roots would take the record for another pair list's
    // and ignore it.
    for (uint32_t pair = 0; pair < m_RootPaths.size(); ++pair) {
        const std::string line = std::to_string(pair) + " A " + Escape(m_RootPaths[pair].first) + "\n" +
                                 std::to_string(pair) + " B " + Escape(m_RootPaths[pair].second) + "\n";
        if (!file.Write(line, error))
            return 0;
    }
    return file.Commit(error);
}
