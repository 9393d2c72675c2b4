/*
 * Compares two directory trees without recursion: a stack holds pairs of directories still to be
 * visited, starting with the two roots. Each pair is listed, sorted and walked in step,
 * subdirectories before files, and real subdirectories are pushed as new pairs. The cheap tests of
 * name, link flag, size and attributes come before the SHA-256 of both files. The first mismatch
 * or read failure goes through Differ, which ends the whole comparison.
 */
#include "digest/TRV_DirSignature.h"

#include <cstring>
#include <utility>
#include <vector>

#include "digest/TRV_FileVerify.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileAttributes.h"

namespace {

constexpr uint32_t kSignatureListing =
    TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_SPECIAL | TRV_DIR_PARSE_HIDDEN;
// The attributes a copy keeps; the others (sparse, compressed ...) depend
// on how the file system stored the copy.
constexpr uint32_t kComparedAttributes = TRV_FILE_ATTRIBUTE_READONLY | TRV_FILE_ATTRIBUTE_HIDDEN |
                                         TRV_FILE_ATTRIBUTE_SYSTEM | TRV_FILE_ATTRIBUTE_DIRECTORY |
                                         TRV_FILE_ATTRIBUTE_REPARSE_POINT;
constexpr uint32_t kDigestText = 80;

// Adds a slash only where the directory lacks one: "/" and "a" give "/a", "/x" and "a" give
// "/x/a".
std::string SignatureJoin(const std::string& directory, const char* name)
{
    return directory + (!directory.empty() && directory.back() == '/' ? "" : "/") + name;
}

}  // namespace

TRV_DirSignature::TRV_DirSignature(int compareAttributes, int compareDirTimes)
    : m_CompareAttributes(compareAttributes ? 1 : 0), m_CompareDirTimes(compareDirTimes ? 1 : 0)
{
}

// Gives 0 in every case, so a caller can record the difference and return in one statement.
int TRV_DirSignature::Differ(const std::string& what, const std::string& path)
{
    m_Difference = what + " - " + path;
    return 0;
}

int TRV_DirSignature::CompareDirectories(const char* first, const char* second)
{
    m_Difference.clear();
    if (!first || !second || !*first || !*second)
        return Differ("No directory", "");
    std::vector<std::pair<std::string, std::string>> pending{{first, second}};
    while (!pending.empty()) {
        // A copy, not a reference: the pop below and later pushes would leave a reference into the
        // vector dangling.
        const auto [left, right] = pending.back();
        pending.pop_back();
        TRV_Directory a;
        TRV_Directory b;
        uint32_t error = 0;
        // A listing with unread entries counts as a failure, since a match could not be vouched
        // for on a partial one.
        if (!a.Parse(left.c_str(), "*", kSignatureListing, 0, 0, &error) || a.GetUnreadEntries())
            return Differ("Cannot list directory", left);
        if (!b.Parse(right.c_str(), "*", kSignatureListing, 0, 0, &error) || b.GetUnreadEntries())
            return Differ("Cannot list directory", right);
        a.Sort();
        b.Sort();
        // With equal counts, the paired loops below reach both ends together and no surplus entry
        // is passed over.
        if (a.GetDirList()->Count != b.GetDirList()->Count || a.GetFileList()->Count != b.GetFileList()->Count)
            return Differ("Different number of entries", right);
        // The pairing relies on both lists having been sorted alike: with a, c on the left and a,
        // d on the right, the second step stops and names d.
        for (const tagTRV_DIR_ITEM *x = a.GetDirList()->First, *y = b.GetDirList()->First; x && y;
             x = x->Next, y = y->Next) {
            if (strcmp(x->Name, y->Name) != 0)
                return Differ("Different directory names", SignatureJoin(right, y->Name));
            const std::string path = SignatureJoin(right, y->Name);
            if (x->LinkFlag != y->LinkFlag)
                return Differ("Link and directory", path);
            if (m_CompareAttributes && (x->Attributes & kComparedAttributes) != (y->Attributes & kComparedAttributes))
                return Differ("Different attributes", path);
            if (m_CompareDirTimes && !x->LinkFlag && x->ModificationDate != y->ModificationDate)
                return Differ("Different modification time", path);
            // Links are not descended into, so a link to a parent directory cannot make the walk
            // endless. The roots themselves are never list entries, which is why their attributes
            // and times are not compared.
            if (!x->LinkFlag)
                pending.emplace_back(SignatureJoin(left, x->Name), path);
        }
        for (const tagTRV_DIR_ITEM *x = a.GetFileList()->First, *y = b.GetFileList()->First; x && y;
             x = x->Next, y = y->Next) {
            if (strcmp(x->Name, y->Name) != 0)
                return Differ("Different file names", SignatureJoin(right, y->Name));
            const std::string path = SignatureJoin(right, y->Name);
            if (x->LinkFlag != y->LinkFlag)
                return Differ("Link and file", path);
            // Applies to links too, and spares reading two files whose sizes already tell them
            // apart.
            if (x->Size != y->Size)
                return Differ("Different sizes", path);
            if (m_CompareAttributes && (x->Attributes & kComparedAttributes) != (y->Attributes & kComparedAttributes))
                return Differ("Different attributes", path);
            // For these entries the comparison ends here; their contents are not read.
            if (x->LinkFlag || (x->Attributes & TRV_FILE_ATTRIBUTE_SYSTEM))
                continue;
            char one[kDigestText];
            char two[kDigestText];
            // Both files are read in full, one after the other, so matching trees cost the most
            // time.
            if (!TRV_CalcFileSHA256(SignatureJoin(left, x->Name).c_str(), one, sizeof(one), &error))
                return Differ("Cannot calculate the signature", SignatureJoin(left, x->Name));
            if (!TRV_CalcFileSHA256(path.c_str(), two, sizeof(two), &error))
                return Differ("Cannot calculate the signature", path);
            if (!TRV_IsSameDigestText(one, two))
                return Differ("Different signatures", path);
        }
    }
    return 1;
}
