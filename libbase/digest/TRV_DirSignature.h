// TRV_DirSignature: compares two directory trees by their files'
// signatures - the same names below both (hidden ones too), each file of
// the same size and SHA-256 digest, a link where the other has a link (not
// followed) - and, when switched on, the same attributes (read-only,
// hidden, system, directory, link) of every entry and the same
// modification time of every directory below the two roots. The copy and
// synchronization self-tests check their results with it. One thread at a
// time.
#pragma once

#include <cstdint>
#include <string>

class TRV_DirSignature {
public:
    TRV_DirSignature(int compareAttributes, int compareDirTimes);

    // 1 when the trees match; 0 at the first difference (GetDifference
    // says which), also when a directory or file cannot be read.
    int CompareDirectories(const char* first, const char* second);
    const std::string& GetDifference() const { return m_Difference; }

private:
    int Differ(const std::string& what, const std::string& path);

    const int m_CompareAttributes;
    const int m_CompareDirTimes;
    std::string m_Difference;
};
