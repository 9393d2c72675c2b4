// TRV_FimStorage: the signature data file of an integrity command, its
// baseline. One text line per file:
//   size mode creation modification 'owner' signature path
// with the signature in upper-case hexadecimal ("NA" for an empty file,
// "ERR" for a file that could not be read, so that a verification reports
// it) and the path to the end of the line. The current format
// begins with the line "#HBKFIM <version> <signature type> <owner>" (the
// owner: OwnerKey of the command and inputs the baseline was taken for, "-"
// for none; version 2 has no owner) and escapes
// backslash, line feed and carriage return in owner and path (and the quote
// in the owner) with a backslash; a file without that line is the older
// form, read unescaped, whose creation and modification may also be given
// as "YYYY/MM/DD hh:mm:ss" pairs.
//
// Writing goes to a temporary file beside the target (mode 0600) that
// replaces the baseline only at Commit, so a stopped or failed update
// leaves the previous baseline as it was. Reading is strictly sequential.
// One thread uses an object at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "fs/TRV_AtomicFile.h"
#include "integrity/TRV_FimItem.h"

// Version written by this build; 1 is the older form without a header.
constexpr uint32_t TRV_FIM_DATA_VERSION = 3;
// Signature type of an older file, which does not record it.
constexpr uint32_t TRV_FIM_SIGNATURE_UNKNOWN = 0xFFFFFFFFu;
// Longest line read (an escaped full path fits).
constexpr uint32_t TRV_FIM_MAX_LINE = 3 * TRV_MAX_PATH;

class TRV_FimStorage : public TRV_Object {
public:
    TRV_FimStorage();
    TRV_FimStorage(const TRV_FimStorage&) = delete;
    TRV_FimStorage& operator=(const TRV_FimStorage&) = delete;
    ~TRV_FimStorage() override;

    // Starts a new baseline for the path: a temporary file (0600) with the
    // header of the signature type. 1, or 0 with "Cannot create signature
    // data file" (reported).
    int Create(const char* path, uint32_t signatureType, const std::string& owner = std::string());
    // Appends one line; 0 (reported) when the write fails.
    int WriteItem(const TRV_FimItem& item);
    // Replaces the baseline with the new file; 0 (reported) when that fails,
    // the previous baseline then stays.
    int Commit();
    // Drops the new file; the previous baseline stays.
    void Abort();

    // Opens a baseline for reading and reads its header. With an expected
    // signature type other than TRV_FIM_SIGNATURE_UNKNOWN a file recorded
    // with another type is refused ("The signature data file holds %s
    // signatures, the command uses %s; update the baseline first"). 0
    // (reported) when the file cannot be opened or its header is not one
    // this build reads; IsDamaged() then tells a file that no update wrote
    // as it is (empty, or a header tag without its numbers). With an
    // expected owner, a baseline that names another one (taken for another
    // command or other inputs) is refused as damaged too ("The baseline was
    // taken for another command or other inputs - %s").
    int Open(const char* path, uint32_t expectedSignatureType, const std::string& expectedOwner = std::string());
    // The owner the baseline names; empty for an older one.
    const std::string& GetOwner() const { return m_Owner; }
    // The owner of a command's baseline: its id and its inputs (in any
    // order), as sixteen hexadecimal digits.
    static std::string OwnerKey(uint32_t commandId, const TRV_List<uint32_t>* inputDirs,
                                const TRV_List<uint32_t>* inputFiles);
    bool IsDamaged() const { return m_Damaged; }
    // Reads the next line into the item: 1; -1 at the end of the file; 0
    // (reported) for a line that cannot be read.
    int ReadItem(TRV_FimItem* item);
    void Close();

    uint32_t GetVersion() const { return m_Version; }
    uint32_t GetSignatureType() const { return m_SignatureType; }
    uint32_t GetItemCount() const { return m_ItemCount; }
    // Bytes read so far and the file's length (reading).
    uint64_t GetReadBytes() const { return m_ReadBytes; }
    uint64_t GetFileLength() const { return m_FileLength; }
    // The error of the last write or commit that failed (0: none).
    uint32_t GetWriteError() const { return m_WriteError; }

    // The text of one line without its line end, in the current format.
    static std::string FormatItem(const TRV_FimItem& item);
    // Parses one line of the given version; 1, or 0 with the failing field's
    // message in the error text.
    static int ParseItem(const char* line, uint32_t version, TRV_FimItem* item, std::string* error);

private:
    TRV_AtomicFile m_Writer;
    bool m_Writing;
    FILE* m_Reader;
    std::string m_Pending;  // first data line of an older file, read with its header test
    bool m_HasPending;
    uint32_t m_Version;
    uint32_t m_SignatureType;
    std::string m_Owner;
    uint32_t m_ItemCount;
    uint64_t m_ReadBytes;
    uint64_t m_FileLength;
    uint32_t m_WriteError = 0;
    bool m_Damaged = false;
};
