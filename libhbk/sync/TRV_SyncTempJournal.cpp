#include "sync/TRV_SyncTempJournal.h"

#include <fstream>
#include <vector>

#include "core/TRV_Errors.h"
#include "engine/TRV_SyncPairState.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_FileAppend.h"
#include "fs/TRV_FileSystem.h"

namespace {

// The random end mkstemp gives a prefix.
constexpr size_t kRandomEnd = 6;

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
    m_Paths.clear();
    m_Prefixes.clear();
    ReadNew();
}

void TRV_SyncTempJournal::ReadNew()
{
    if (m_FileName.empty())
        return;
    std::ifstream in(m_FileName, std::ios::binary);
    if (!in)
        return;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    // Rewritten by another run since: read again from the start.
    if (size < m_ReadTo)
        m_ReadTo = 0;
    in.seekg(static_cast<std::streamoff>(m_ReadTo));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            break;  // a line still being appended
        m_ReadTo += line.size() + 1;
        if (line.size() < 3 || line[1] != ' ')
            continue;
        const std::string path = TRV_SyncPairState::Unescape(line.substr(2));
        if (line[0] == 'T')
            m_Paths.insert(path);
        else if (line[0] == 'P')
            m_Prefixes.insert(path);
    }
}

int TRV_SyncTempJournal::Record(const std::string& path, const std::string& prefix, uint32_t* error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty())
        return 1;
    std::string lines;
    if (!path.empty() && !m_Paths.count(path))
        lines += "T " + TRV_SyncPairState::Escape(path) + "\n";
    if (!prefix.empty() && !m_Prefixes.count(prefix))
        lines += "P " + TRV_SyncPairState::Escape(prefix) + "\n";
    if (lines.empty())
        return 1;
    if (!m_Made) {
        const size_t slash = m_FileName.rfind('/');
        if (slash != std::string::npos && !TRV_CreateDirectory(m_FileName.substr(0, slash).c_str(), error))
            return 0;
        m_Made = 1;
    }
    // One append of whole lines: the lines of several writers never
    // interleave.
    if (!TRV_AppendToFile(m_FileName.c_str(), lines.data(), lines.size(), error))
        return 0;
    if (!path.empty())
        m_Paths.insert(path);
    if (!prefix.empty())
        m_Prefixes.insert(prefix);
    return 1;
}

int TRV_SyncTempJournal::IsRecorded(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto holds = [&]() {
        return m_Paths.count(path) ||
               (path.size() > kRandomEnd && m_Prefixes.count(path.substr(0, path.size() - kRandomEnd)));
    };
    if (holds())
        return 1;
    ReadNew();
    return holds() ? 1 : 0;
}

int TRV_SyncTempJournal::HoldsEntry(const std::string& path, int prefix) const
{
    if (!prefix)
        return TRV_IsPathExists(path.c_str());
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return 0;
    const std::string start = path.substr(slash + 1);
    std::vector<std::string> names;
    if (!TRV_GetDirFileNames(slash ? path.substr(0, slash).c_str() : "/", &names))
        return 0;
    for (const std::string& name : names) {
        if (name.size() == start.size() + kRandomEnd && name.compare(0, start.size(), start) == 0)
            return 1;
    }
    return 0;
}

void TRV_SyncTempJournal::Compact()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_FileName.empty())
        return;
    ReadNew();
    std::vector<std::string> lines;
    for (int prefix = 0; prefix < 2; ++prefix) {
        for (const std::string& path : prefix ? m_Prefixes : m_Paths) {
            if (HoldsEntry(path, prefix))
                lines.push_back(std::string(prefix ? "P " : "T ") + TRV_SyncPairState::Escape(path) + "\n");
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
    if (file.Commit(&error))
        m_ReadTo = 0;
}
