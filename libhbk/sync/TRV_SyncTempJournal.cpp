#include "sync/TRV_SyncTempJournal.h"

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

namespace {

// The random end mkstemp gives a prefix.
constexpr size_t kRandomEnd = 6;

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

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The tag of a copy's temporary name ParseCopyTempName took: "[.]name.TAG.hbkftc".
std::string CopyTagOf(const std::string& name)
{
    const size_t end = name.size() - strlen(TRV_AtomicFile::kCopyTempExtension) - 1;
    const size_t dot = name.rfind('.', end - 1);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1, end - dot - 1);
}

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

}  // namespace

std::string TRV_SyncTempJournal::FileNameOfState(const std::string& stateFile)
{
    const std::string state = ".state";
    if (stateFile.size() < state.size() || stateFile.compare(stateFile.size() - state.size(), state.size(), state) != 0)
        return std::string();
    return stateFile.substr(0, stateFile.size() - state.size()) + ".temps";
}

void TRV_SyncTempJournal::Load(const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FileName = fileName;
    m_ReadTo = 0;
    m_ReadInode = 0;
    m_Paths.clear();
    m_Prefixes.clear();
    m_Places.clear();
    m_RandomEnds.clear();
    m_Own.clear();
    ReadNew();
}

void TRV_SyncTempJournal::AddPlace(const Place& place)
{
    Place& kept = m_Places[KeyOf(place.Kind, place.Tag, place.Directory)];
    if (kept.Tag.empty() || kept.Time < place.Time)
        kept = place;
    if (place.Kind == 'A')
        m_RandomEnds.insert(ProcessOf(place.Tag) + " " + place.Directory);
}

void TRV_SyncTempJournal::ReadNew()
{
    if (m_FileName.empty())
        return;
    tagTRV_FILE_INFO info{};
    uint32_t infoError = 0;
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
        m_ReadTo += line.size() + 1;
        if (line.size() < 3 || line[1] != ' ')
            continue;
        if (line[0] == 'C' || line[0] == 'A') {
            // "<kind> <tag> <time> <directory>"
            const size_t tagEnd = line.find(' ', 2);
            const size_t timeEnd = tagEnd == std::string::npos ? tagEnd : line.find(' ', tagEnd + 1);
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
        const std::string path = TRV_SyncPairState::Unescape(line.substr(2));
        if (line[0] == 'T')
            m_Paths.insert(path);
        else if (line[0] == 'P')
            m_Prefixes.insert(path);
    }
}

int TRV_SyncTempJournal::Record(const std::string& directory, const std::string& tag, uint32_t* error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty() || directory.empty() || !IsTag(tag))
        return 1;
    const std::string copyKey = KeyOf('C', tag, directory);
    if (m_Own.count(copyKey))
        return 1;
    if (!m_Made) {
        const size_t slash = m_FileName.rfind('/');
        if (slash != std::string::npos && !TRV_CreateDirectory(m_FileName.substr(0, slash).c_str(), error))
            return 0;
        m_Made = 1;
    }
    const int64_t now = NowNanoseconds();
    const Place copies{'C', tag, now, directory};
    const Place randomEnds{'A', tag, now, directory};
    std::string lines;
    for (const Place* place : {&copies, &randomEnds}) {
        lines += std::string(1, place->Kind) + " " + place->Tag + " " + std::to_string(place->Time) + " " +
                 TRV_SyncPairState::Escape(place->Directory) + "\n";
    }
    // One append of whole lines: the lines of several writers never
    // interleave.
    if (!TRV_AppendToFile(m_FileName.c_str(), lines.data(), lines.size(), error))
        return 0;
    AddPlace(copies);
    AddPlace(randomEnds);
    m_Own.insert(copyKey);
    m_Own.insert(KeyOf('A', tag, directory));
    return 1;
}

int TRV_SyncTempJournal::HoldsLocked(const std::string& path) const
{
    if (m_Paths.count(path) ||
        (path.size() > kRandomEnd && m_Prefixes.count(path.substr(0, path.size() - kRandomEnd))))
        return 1;
    if (path.find('/') == std::string::npos)
        return 0;
    const std::string directory = DirectoryOf(path);
    const std::string name = NameOf(path);
    if (TRV_AtomicFile::ParseCopyTempName(name.c_str(), nullptr, nullptr))
        return m_Places.count(KeyOf('C', CopyTagOf(name), directory)) ? 1 : 0;
    const int32_t writer = TRV_AtomicFile::WriterOfTempName(name.c_str());
    return writer && m_RandomEnds.count(std::to_string(writer) + " " + directory) ? 1 : 0;
}

int TRV_SyncTempJournal::IsRecorded(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (HoldsLocked(path))
        return 1;
    ReadNew();
    return HoldsLocked(path);
}

void TRV_SyncTempJournal::Compact(int ownCommitted)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty())
        return;
    ReadNew();
    // What each directory holds, read once for all the lines that name it.
    struct Entry {
        char Kind;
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
        const int listed = TRV_GetDirEntryNames(directory.c_str(), &names, &listError);
        // A directory that cannot be read now keeps its lines (only one
        // that is gone has no temporaries).
        const bool keepAll = !listed && listError != TRV_ERR_NOT_FOUND;
        std::unordered_set<std::string> present;
        std::unordered_set<std::string> copyTags;
        std::unordered_set<int32_t> writers;
        for (const std::string& name : names) {
            present.insert(name);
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
            bool holds = keepAll || (place.Kind == 'C' ? copyTags.count(place.Tag) > 0
                                                       : writers.count(static_cast<int32_t>(
                                                             strtol(process.c_str(), nullptr, 10))) > 0);
            // Another run's worker that may still be at work keeps its
            // line: it writes each directory's once.
            if (!holds && !m_Own.count(*entry.Text))
                holds = TRV_IsWriterProcessAlive(static_cast<int32_t>(strtol(process.c_str(), nullptr, 10)),
                                                 place.Time) != 0;
            if (holds)
                lines.push_back(std::string(1, place.Kind) + " " + place.Tag + " " + std::to_string(place.Time) +
                                " " + TRV_SyncPairState::Escape(place.Directory) + "\n");
        }
    }
    uint32_t error = 0;
    // Nothing recorded yet and nothing to keep: no file.
    if (lines.empty() && !TRV_IsPathExists(m_FileName.c_str()))
        return;
    TRV_AtomicFile file;
    if (!file.Create(m_FileName.c_str(), &error))
        return;
    for (const std::string& line : lines) {
        if (!file.Write(line, &error))
            return;
    }
    if (file.Commit(&error)) {
        m_ReadTo = 0;
        m_ReadInode = 0;
    }
}
