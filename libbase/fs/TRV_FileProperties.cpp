/*
 * Turns what the file system layer reports into named text fields on a caller's config object.
 * Both entry points work alike: check the arguments, gather everything that can fail the call, and
 * only then empty the object and fill it. A refused argument or a failed lookup therefore leaves
 * the object's earlier content in place. The small text helpers hold no state, and a null error
 * pointer is replaced by a local so that the lower calls have somewhere to write.
 */
#include "fs/TRV_FileProperties.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Gives the rounded size followed by the exact count, so 1536 ends in "(1536 bytes)". At most 63
// characters of size, 20 digits and the fixed text come to 92, which fits the 128 bytes.
std::string SizeText(uint64_t bytes)
{
    char size[64];
    TRV_FormatSize(bytes, size, sizeof(size));
    char text[128];
    snprintf(text, sizeof(text), "%s (%" PRIu64 " bytes)", size, bytes);
    return text;
}

std::string AttributesText(uint32_t attributes)
{
    struct Bit {
        uint32_t Mask;
        const char* Name;
    } const bits[] = {{TRV_FILE_ATTRIBUTE_READONLY, "Read Only"},   {TRV_FILE_ATTRIBUTE_HIDDEN, "Hidden"},
                      {TRV_FILE_ATTRIBUTE_SYSTEM, "System"},        {TRV_FILE_ATTRIBUTE_DIRECTORY, "Directory"},
                      {TRV_FILE_ATTRIBUTE_SPARSE_FILE, "Sparse"},   {TRV_FILE_ATTRIBUTE_REPARSE_POINT, "Link"},
                      {TRV_FILE_ATTRIBUTE_COMPRESSED, "Compressed"}, {TRV_FILE_ATTRIBUTE_ENCRYPTED, "Encrypted"},
                      {TRV_FILE_ATTRIBUTE_NORMAL, "Normal"}};
    std::string text;
    // The order of the table is the order of the text: a hidden directory reads "Hidden,
    // Directory". A bit without a row adds nothing, and no match gives an empty string, which the
    // caller replaces.
    for (const Bit& bit : bits) {
        if (attributes & bit.Mask)
            text += (text.empty() ? "" : ", ") + std::string(bit.Name);
    }
    return text;
}

// Shifting 0400 right walks from owner read to others execute. Mode 0100644 gives "rw-r--r--
// (0644)": the 07777 mask drops the file type. The set-id and sticky bits show in the octal part
// alone, so 04755 reads "rwxr-xr-x (4755)".
std::string ModeText(uint32_t mode)
{
    const char* letters = "rwxrwxrwx";
    std::string text;
    for (int i = 0; i < 9; ++i)
        text += (mode & (0400u >> i)) ? letters[i] : '-';
    char octal[16];
    snprintf(octal, sizeof(octal), " (%.4o)", mode & 07777u);
    return text + octal;
}

}  // namespace

int TRV_GetFileProperties(const char* path, uint32_t dateFormat, const char* missing, TRV_ConfigObj* object,
                          uint32_t* error)
{
    uint32_t ignored = 0;
    uint32_t* err = error ? error : &ignored;
    if (!path || !path[0] || !object) {
        *err = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    tagTRV_FILE_INFO info{};
    // Flags of 0 leave links unfollowed, so a symbolic link is described by its own size, times
    // and mode and not by its target's.
    if (!TRV_GetFileInfo(path, 0, &info, err))
        return 0;
    const char* none = missing ? missing : "";
    object->Clear();
    const char* name = TRV_GetFileName(path);
    object->AddField("Name", name && name[0] ? name : path, 0);
    // The length leaves out the separator before the name. In "/a/b.txt" the name starts at 3, so
    // 2 characters, "/a", remain; in "/a" none remain and the field becomes "/". The subtraction
    // needs name to point into path itself.
    std::string directory(path, name && name > path ? static_cast<size_t>(name - path - 1) : 0);
    object->AddField("Directory", directory.empty() ? "/" : directory.c_str(), 0);
    const bool isDirectory = (info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool isLink = (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    object->AddField("Type", isLink ? "Symbolic Link" : (isDirectory ? "Directory" : "File"), 0);
    if (!isDirectory) {
        object->AddField("Size", SizeText(info.Size).c_str(), 0);
        object->AddField("Size On Disk", SizeText(info.SizeOnDisk).c_str(), 0);
    }
    char text[128];
    const uint64_t times[] = {info.FileDate.CreationDate, info.FileDate.ModificationDate,
                              info.FileDate.LastAccessDate};
    const char* labels[] = {"Created", "Last Modified", "Last Accessed"};
    for (int i = 0; i < 3; ++i) {
        // A time of 0 means unknown, as for a creation date the file system does not keep, and
        // must not be formatted as a real date.
        if (times[i] && TRV_FormatDateTimeString(times[i], dateFormat, text, sizeof(text)))
            object->AddField(labels[i], text, 0);
        else
            object->AddField(labels[i], none, 0);
    }
    const std::string attributes = AttributesText(info.Attributes);
    object->AddField("Attributes", attributes.empty() ? none : attributes.c_str(), 0);
    char account[260];
    object->AddField("User", TRV_GetUserNameFromId(info.Uid, account, sizeof(account)) ? account : none, 0);
    object->AddField("Group", TRV_GetGroupNameFromId(info.Gid, account, sizeof(account)) ? account : none, 0);
    object->AddField("Permissions", ModeText(info.Mode).c_str(), 0);
    return 1;
}

int TRV_GetFileSystemProperties(const char* path, TRV_ConfigObj* object, uint32_t* error)
{
    uint32_t ignored = 0;
    uint32_t* err = error ? error : &ignored;
    if (!path || !object) {
        *err = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    tagTRV_DISK_VOLUME record{};
    tagTRV_FILE_SYSTEM_INFO system{};
    // Both queries come before Clear, so a failure of either one leaves the object as it was.
    if (!TRV_GetDiskVolumeInfo(path, &record, err) || !TRV_GetFileSystemInfo(path, &system, err))
        return 0;
    TRV_DiskVolume volume;
    volume.SetContent(&record);
    object->Clear();
    object->AddField("File System", volume.GetFileSystem()[0] ? volume.GetFileSystem() : "unknown", 0);
    object->AddField("Mount Point", record.RootPath, 0);
    object->AddField("Device", volume.GetRemoteName()[0] ? volume.GetRemoteName() : volume.GetLabel(), 0);
    object->AddField("Total Space", SizeText(record.Size).c_str(), 0);
    object->AddField("Free Space", SizeText(record.FreeSize).c_str(), 0);
    char block[32];
    snprintf(block, sizeof(block), "%" PRIu64 " bytes", system.BlockSize);
    object->AddField("Block Size", block, 0);
    object->AddField("Maximum Name Length", std::to_string(volume.GetMaxNameLength()).c_str(), 0);
    object->AddField("Read Only", volume.GetReadOnly() ? "Yes" : "No", 0);
    object->AddField("Network Location", record.Type == TRV_VOLUME_NETWORK ? "Yes" : "No", 0);
    return 1;
}
