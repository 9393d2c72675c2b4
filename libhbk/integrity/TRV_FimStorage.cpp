/*
 * Keeps the signature baseline as a text file: a header line with format version, signature type
 * and owner key, then one line per file. Writing runs Create, WriteItem per file, then Commit, or
 * Abort to drop it; reading runs Open, then ReadItem until it returns -1, then Close. FormatItem
 * and ParseItem are the two halves of the line format and must change together. Both directions
 * share the version, type, owner and item count, so starting one overwrites what the other set.
 */
#include "integrity/TRV_FimStorage.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fs/TRV_FileSystem.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_FileSig.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_LineEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// An error number of this system as a person reads it.
std::string Describe(uint32_t error)
{
    char text[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, text, sizeof(text));
    return text;
}

constexpr const char* kHeaderTag = "#HBKFIM";

void SkipBlanks(const char** cursor)
{
    while (**cursor == ' ' || **cursor == '\t')
        ++*cursor;
}

// The next blank-separated token as an unsigned number.
bool TakeNumber(const char** cursor, uint64_t* value)
{
    SkipBlanks(cursor);
    const char* p = *cursor;
    // The digit test comes first because strtoull itself would accept a sign and turn -1 into a
    // huge number.
    if (*p < '0' || *p > '9')
        return false;
    // strtoull reports overflow only through errno and never clears it, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    unsigned long long number = strtoull(p, &end, 10);
    // The number must fill its token: "12" passes, "12x" is refused, and the cursor then stays at
    // the start of the token.
    if (errno || (*end && *end != ' ' && *end != '\t'))
        return false;
    *value = number;
    *cursor = end;
    return true;
}

// Three numbers separated by blanks or any of the separators.
bool TakeTriple(const char** cursor, const char* separators, uint32_t values[3])
{
    for (int i = 0; i < 3; ++i) {
        // The test for the end of the text is needed because strchr also finds the terminating
        // NUL, and the loop would run past the line.
        while (**cursor == ' ' || **cursor == '\t' || (**cursor && strchr(separators, **cursor)))
            ++*cursor;
        if (**cursor < '0' || **cursor > '9')
            return false;
        char* end = nullptr;
        values[i] = static_cast<uint32_t>(strtoul(*cursor, &end, 10));
        *cursor = end;
    }
    return true;
}

// Reads a date and time such as "2009/03/14 10:20:30" into the absolute time that newer lines hold
// as a plain number.
bool TakeOldDateTime(const char** cursor, uint64_t* absTime)
{
    uint32_t date[3];
    uint32_t time[3];
    if (!TakeTriple(cursor, "/", date) || !TakeTriple(cursor, ":", time))
        return false;
    // Tested before the values are narrowed to 16 bits. Second 60 is let through for leap seconds;
    // the day is held to 31 whatever the month.
    if (date[1] < 1 || date[1] > 12 || date[2] < 1 || date[2] > 31 || time[0] > 23 || time[1] > 59 || time[2] > 60)
        return false;
    tagTRV_DATE d{static_cast<uint16_t>(date[0]), static_cast<uint16_t>(date[1]), static_cast<uint16_t>(date[2]), 0};
    tagTRV_TIME t{static_cast<uint16_t>(time[0]), static_cast<uint16_t>(time[1]), static_cast<uint16_t>(time[2]), 0};
    *absTime = TRV_MakeAbsTime(&d, &t);
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

TRV_FimStorage::TRV_FimStorage()
    : m_Writing(false), m_Reader(nullptr), m_HasPending(false), m_Version(TRV_FIM_DATA_VERSION),
      m_SignatureType(TRV_FIM_SIGNATURE_UNKNOWN), m_ItemCount(0), m_ReadBytes(0), m_FileLength(0)
{
}

TRV_FimStorage::~TRV_FimStorage()
{
    Abort();
    Close();
}

// Builds the key that ties a baseline to its command: a hash of the command id and the input
// names. A null list counts as empty. Changing the computation makes Open refuse baselines stored
// under the old key.
std::string TRV_FimStorage::OwnerKey(uint32_t commandId, const TRV_List<uint32_t>* inputDirs,
                                     const TRV_List<uint32_t>* inputFiles)
{
    std::vector<std::string> inputs;
    for (const TRV_List<uint32_t>* list : {inputDirs, inputFiles})
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next)
            inputs.emplace_back(node->m_Name ? node->m_Name : "");
    // Sorting makes the key independent of the order of the inputs. Directories and files go into
    // one list, so the key does not tell them apart.
    std::sort(inputs.begin(), inputs.end());
    // FNV-1a over the id and the inputs, each ended by a NUL.
    uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&](const std::string& text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        // This is the hash step for the NUL, as XOR with zero changes nothing. It keeps "ab", "c"
        // distinct from "a", "bc".
        hash *= 0x100000001b3ull;
    };
    add(std::to_string(commandId));
    for (const std::string& input : inputs)
        add(input);
    char key[32];
    snprintf(key, sizeof(key), "%016" PRIx64, hash);
    return key;
}

// Starts a new baseline, dropping one still being written. The file already at the path is
// replaced by Commit.
int TRV_FimStorage::Create(const char* path, uint32_t signatureType, const std::string& owner)
{
    Abort();
    uint32_t error = 0;
    if (!path || !*path) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create signature data file");
        return 0;
    }
    std::string directory(path);
    size_t slash = directory.rfind('/');
    // "/data/a.sig" gives "/data", "a.sig" gives "." and "/a.sig" gives "/", for which the one
    // character of the slash is kept.
    directory = slash == std::string::npos ? std::string(".") : directory.substr(0, slash ? slash : 1);
    TRV_AtomicFile::RemoveStaleTemps(directory);
    m_WriteError = 0;
    if (!m_Writer.Create(path, &error, 0600)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create signature data file - %s (%s)", path, Describe(error).c_str());
        return 0;
    }
    char header[128];
    // An empty owner is written as "-", so that the header has its three values and Open can
    // insist on them.
    snprintf(header, sizeof(header), "%s %" PRIu32 " %" PRIu32 " %s\n", kHeaderTag, TRV_FIM_DATA_VERSION, signatureType,
             owner.empty() ? "-" : owner.c_str());
    if (!m_Writer.Write(std::string(header), &error)) {
        m_Writer.Abort();
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create signature data file - %s", path);
        return 0;
    }
    // Set only once the header is written; WriteItem and Commit refuse to work before that.
    m_Writing = true;
    m_Version = TRV_FIM_DATA_VERSION;
    m_SignatureType = signatureType;
    m_Owner = owner;
    m_ItemCount = 0;
    return 1;
}

// Builds one line without its line end, for instance: 120 32 1000 2000 'root' 0AFF /etc/hosts. The
// path stands last because it runs to the end of the line and may hold blanks.
std::string TRV_FimStorage::FormatItem(const TRV_FimItem& item)
{
    char head[128];
    snprintf(head, sizeof(head), "%" PRIu64 " %" PRIu32 " %" PRIu64 " %" PRIu64 " '", item.Size, item.Attributes,
             item.CreationTime, item.ModificationTime);
    std::string line(head);
    // An empty owner becomes "NA" and is read back as that text, not as empty.
    TRV_LineEscape(&line, item.Owner[0] ? item.Owner : "NA", true);
    line += "' ";
    // The unreadable mark wins over any signature. Neither "ERR" nor "NA" can be taken for a
    // signature, since R and N are no hex digits.
    if (item.Unreadable) {
        line += "ERR";
    } else if (item.SignatureLength == 0) {
        line += "NA";
    } else {
        static const char kDigits[] = "0123456789ABCDEF";
        for (uint32_t i = 0; i < item.SignatureLength && i < TRV_FIM_MAX_SIGNATURE; ++i) {
            line += kDigits[item.Signature[i] >> 4];
            line += kDigits[item.Signature[i] & 0xF];
        }
    }
    line += ' ';
    TRV_LineEscape(&line, item.Path, false);
    return line;
}

int TRV_FimStorage::WriteItem(const TRV_FimItem& item)
{
    if (!m_Writing) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::WriteItem: data file is not open");
        return 0;
    }
    uint32_t error = 0;
    std::string line = FormatItem(item);
    line += '\n';
    // A failed write leaves the baseline open and the item uncounted; the caller has to call Abort
    // to drop it. The system error is kept in m_WriteError.
    if (!m_Writer.Write(line, &error)) {
        m_WriteError = error;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::WriteItem: cannot write data file (%s)", Describe(error).c_str());
        return 0;
    }
    ++m_ItemCount;
    return 1;
}

int TRV_FimStorage::Commit()
{
    if (!m_Writing)
        return 0;
    // Cleared before the attempt, so a Commit that failed cannot be repeated: the next call
    // returns 0 and the baseline has to be written again.
    m_Writing = false;
    uint32_t error = 0;
    if (!m_Writer.Commit(&error)) {
        m_WriteError = error;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::Commit: cannot replace signature data file (%s)",
                   Describe(error).c_str());
        return 0;
    }
    return 1;
}

// Does nothing when no write is going on, so Create and the destructor call it without a test.
void TRV_FimStorage::Abort()
{
    if (m_Writing)
        m_Writer.Abort();
    m_Writing = false;
}

// Opens a baseline and checks that it fits the command. On 0, m_Damaged tells the cases apart: it
// is set for an empty file, a broken header or another owner, but not for a file that cannot be
// opened, a newer format or another signature type.
int TRV_FimStorage::Open(const char* path, uint32_t expectedSignatureType, const std::string& expectedOwner)
{
    Close();
    m_Damaged = false;
    m_Reader = path ? fopen(path, "rb") : nullptr;
    if (!m_Reader) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open signature data file - %s", path ? path : "");
        return 0;
    }
    m_FileLength = TRV_GetStreamFileSize(m_Reader);
    m_ReadBytes = 0;
    m_ItemCount = 0;
    // Version 1 with an unknown signature type is assumed until a header line says otherwise, as
    // files of that version have none.
    m_Version = 1;
    m_SignatureType = TRV_FIM_SIGNATURE_UNKNOWN;
    m_Owner.clear();
    m_HasPending = false;

    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t got = getline(&buffer, &capacity, m_Reader);
    if (got > 0) {
        std::string first(buffer, static_cast<size_t>(got));
        // An item line starts with the digits of the file size, so it cannot be mistaken for the
        // header.
        if (first.compare(0, strlen(kHeaderTag), kHeaderTag) == 0) {
            unsigned version = 0;
            unsigned type = 0;
            char owner[64] = {};
            // The width of 63 leaves room for the NUL in the 64-byte buffer.
            const int read = sscanf(first.c_str() + strlen(kHeaderTag), "%u %u %63s", &version, &type, owner);
            if (read < 2 || version < 2 || version > TRV_FIM_DATA_VERSION || (version >= 3 && read != 3)) {
                // A newer program's file is no damage; a tag without the
                // numbers every update writes is.
                m_Damaged = version <= TRV_FIM_DATA_VERSION;
                free(buffer);
                Close();
                TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported signature data file format - %s", path);
                return 0;
            }
            m_Version = version;
            m_SignatureType = type;
            m_Owner = version >= 3 && strcmp(owner, "-") != 0 ? owner : "";
            m_ReadBytes = static_cast<uint64_t>(got);
        } else {
            // Without a header the first line is already an item. It is kept for the first
            // ReadItem, which also adds its length to m_ReadBytes; counting it here would count it
            // twice.
            m_Pending = first;
            m_HasPending = true;
        }
    }
    // getline may allocate the buffer even when it reads nothing, so it is freed before the result
    // is tested.
    free(buffer);
    // Every update writes at least its header line.
    if (got <= 0) {
        Close();
        m_Damaged = true;
        TRV_REPORT(TRV_LEVEL_ERROR, "The signature data file is empty - %s", path);
        return 0;
    }
    // Another command's baseline, or one of other inputs, is not this one's.
    if (!expectedOwner.empty() && !m_Owner.empty() && m_Owner != expectedOwner) {
        // An empty key on either side skips this test, so files of version 1 and 2, which carry no
        // owner, open for any command.
        TRV_REPORT(TRV_LEVEL_ERROR, "The baseline was taken for another command or other inputs - %s", path);
        Close();
        m_Damaged = true;
        return 0;
    }
    if (expectedSignatureType != TRV_FIM_SIGNATURE_UNKNOWN && m_SignatureType != TRV_FIM_SIGNATURE_UNKNOWN &&
        m_SignatureType != expectedSignatureType) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "The signature data file holds %s signatures, the command uses %s; update the baseline first",
                   TRV_GetSignatureName(m_SignatureType), TRV_GetSignatureName(expectedSignatureType));
        Close();
        return 0;
    }
    return 1;
}

// Returns 1 with an item, -1 at the end of the file and 0 on an error, so a caller must not treat
// the result as a plain truth value. After a bad line the reader stays open and the next call goes
// on with the following line.
int TRV_FimStorage::ReadItem(TRV_FimItem* item)
{
    if (!m_Reader || !item)
        return 0;
    std::string line;
    if (m_HasPending) {
        line.swap(m_Pending);
        m_HasPending = false;
    } else {
        char* buffer = nullptr;
        size_t capacity = 0;
        errno = 0;
        ssize_t got = getline(&buffer, &capacity, m_Reader);
        if (got < 0) {
            free(buffer);
            // getline returns the same value for the end of the file and for a read error; only
            // the stream's error flag separates them.
            if (ferror(m_Reader)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::ReadItem: cannot read data file");
                return 0;
            }
            return -1;
        }
        line.assign(buffer, static_cast<size_t>(got));
        free(buffer);
    }
    m_ReadBytes += line.size();
    if (line.size() > TRV_FIM_MAX_LINE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::ReadItem: cannot read data file");
        return 0;
    }
    // Every line is written whole with its line end: one without it is the
    // rest of a file that was cut.
    if (line.empty() || line.back() != '\n') {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimStorage::ReadItem: the data file ends inside a line");
        return 0;
    }
    // A carriage return is dropped for version 1 only; in later versions it stays and counts as
    // part of the path.
    while (!line.empty() && (line.back() == '\n' || (m_Version == 1 && line.back() == '\r')))
        line.pop_back();
    std::string error;
    if (!ParseItem(line.c_str(), m_Version, item, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", error.c_str());
        return 0;
    }
    ++m_ItemCount;
    return 1;
}

// Splits one line into its fields in the order FormatItem writes them. On failure it returns 0
// with a text in error, and the item may be partly filled, so it must not be used.
int TRV_FimStorage::ParseItem(const char* line, uint32_t version, TRV_FimItem* item, std::string* error)
{
    item->Reset();
    const char* p = line;
    auto fail = [error](const char* text) {
        *error = text;
        return 0;
    };
    uint64_t number = 0;
    if (!TakeNumber(&p, &item->Size))
        return fail("TRV_FimStorage::ReadItem: cannot get file size");
    // Read as 64 bits and then compared, so that 4294967296 is refused instead of being cut to 0.
    if (!TakeNumber(&p, &number) || number > UINT32_MAX)
        return fail("TRV_FimStorage::ReadItem: Cannot get file attributes");
    item->Attributes = static_cast<uint32_t>(number);
    SkipBlanks(&p);
    if (!*p)
        return fail("TRV_FimStorage::ReadItem: Cannot get file creation date");
    size_t tokenLength = strcspn(p, " \t");
    // The slashes decide the form, not the version: "2009/03/14" has them at positions 4 and 7, a
    // plain number has none. The length test comes first so that both positions lie inside the
    // token.
    if (tokenLength >= 8 && p[4] == '/' && p[7] == '/') {
        if (!TakeOldDateTime(&p, &item->CreationTime))
            return fail("TRV_FimStorage::ReadItem: Cannot get file creation date and time");
        if (!TakeOldDateTime(&p, &item->ModificationTime))
            return fail("TRV_FimStorage::ReadItem: Cannot get file modification date and time");
    } else {
        if (!TakeNumber(&p, &item->CreationTime))
            return fail("TRV_FimStorage::ReadItem: Cannot get file creation date");
        if (!TakeNumber(&p, &item->ModificationTime))
            return fail("TRV_FimStorage::ReadItem: Cannot get file modification date");
    }
    SkipBlanks(&p);
    if (*p != '\'')
        return fail("TRV_FimStorage::ReadItem: Cannot get file user name");
    ++p;
    uint32_t ownerLength = 0;
    for (;;) {
        if (!*p)
            return fail("TRV_FimStorage::ReadItem: Cannot get file user name");
        // Tested before unescaping: an unescaped quote ends the name, while one that belongs to an
        // escape is consumed with it below.
        if (*p == '\'')
            break;
        char c = 0;
        if (version >= 2) {
            if (!TRV_LineUnescapeChar(&p, &c))
                return fail("TRV_FimStorage::ReadItem: Cannot get file user name");
        } else {
            c = *p++;
        }
        // One byte stays free for the NUL. A name that is too long fails the line instead of being
        // cut, as a cut name would later look like a changed owner.
        if (ownerLength + 1 >= sizeof(item->Owner))
            return fail("TRV_FimStorage::ReadItem: Cannot get file user name");
        item->Owner[ownerLength++] = c;
    }
    item->Owner[ownerLength] = '\0';
    ++p;
    SkipBlanks(&p);
    size_t signatureLength = strcspn(p, " \t");
    if (signatureLength == 0)
        return fail("TRV_FimStorage::ReadItem: Cannot get file signature");
    // Version 1 does not know this mark; there "ERR" goes on to the hex digits and fails at the R.
    if (version >= 2 && signatureLength == 3 && strncmp(p, "ERR", 3) == 0) {
        item->Unreadable = 1;
    } else if (!(signatureLength == 2 && p[0] == 'N' && p[1] == 'A')) {
        // Rounded up because an odd last digit takes a whole byte: 5 digits need 3 bytes.
        if ((signatureLength + 1) / 2 > TRV_FIM_MAX_SIGNATURE)
            return fail("TRV_FimStorage::ReadItem: Cannot get file signature");
        uint32_t bytes = 0;
        for (size_t i = 0; i < signatureLength; i += 2) {
            int high = HexValue(p[i]);
            // For "ABC" the first pass stores 0xAB; in the second there is no partner digit, so
            // low is 0 and the byte becomes 0x0C, not 0xC0.
            int low = i + 1 < signatureLength ? HexValue(p[i + 1]) : 0;
            if (high < 0 || low < 0)
                return fail("TRV_FimStorage::ReadItem: Cannot get file signature");
            // A trailing odd digit is a byte of its own.
            item->Signature[bytes++] =
                static_cast<uint8_t>(i + 1 < signatureLength ? (high << 4) | low : high);
        }
        item->SignatureLength = bytes;
    }
    p += signatureLength;
    SkipBlanks(&p);
    if (!*p)
        return fail("TRV_FimStorage::ReadItem: Cannot get file path");
    uint32_t pathLength = 0;
    // The path takes the whole rest of the line, blanks included, under the same length rule as
    // the owner.
    while (*p) {
        char c = 0;
        if (version >= 2) {
            if (!TRV_LineUnescapeChar(&p, &c))
                return fail("TRV_FimStorage::ReadItem: Cannot get file path");
        } else {
            c = *p++;
        }
        if (pathLength + 1 >= sizeof(item->Path))
            return fail("TRV_FimStorage::ReadItem: Cannot get file path");
        item->Path[pathLength++] = c;
    }
    item->Path[pathLength] = '\0';
    return 1;
}

// Can be called repeatedly. It leaves m_Damaged and the header values alone, so they outlast the
// Close that Open makes when it fails.
void TRV_FimStorage::Close()
{
    if (m_Reader)
        fclose(m_Reader);
    m_Reader = nullptr;
    m_HasPending = false;
    m_Pending.clear();
}
