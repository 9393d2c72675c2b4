/*
 * Turns the input entries of a run into the directories to scan. Init empties the list and walks
 * the entries in order: one that begins with "$" goes through the macro table, the others go
 * straight to ProcessInputDir. The adding macros end in ProcessInputDir too, so the existence test
 * and the rule on duplicates hold for typed paths and for disks found by a macro. The removing
 * macros work on the nodes added so far, which is why the order of the entries matters. Volume
 * lists are fetched anew for a macro and released before it returns.
 */
#include "commands/TRV_CommandInputs.h"

#include <cstring>
#include <string>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_ShareMounts.h"
#include "text/TRV_String.h"

namespace {

enum class Macro { LocalDisks, ExternalDisks, NetworkDisks, AddLabel, AddShares, DeleteLabel, DeleteLetter };

// A null MissingArgument also marks a macro that takes no argument: ProcessInputMacro then ignores
// whatever follows the name.
struct MacroRow {
    const char* Name;
    Macro Kind;
    // For the macros with an argument: the message when it is missing.
    const char* MissingArgument;
};

// Names stand here without the "$" and in upper case, because the typed name is folded to upper
// case before it is compared.
const MacroRow kMacros[] = {
    {"ALL_LOCAL_DISKS", Macro::LocalDisks, nullptr},
    {"ALL_EXTERNAL_DISKS", Macro::ExternalDisks, nullptr},
    {"ALL_NETWORK_DISKS", Macro::NetworkDisks, nullptr},
    {"ADD_DISK_LABEL", Macro::AddLabel, "$ADD_DISK_LABEL input directories macro command disk label is missing."},
    {"ADD_NETWORK_SHARES", Macro::AddShares,
     "$ADD_NETWORK_SHARES input directories macro command host name is missing."},
    {"DEL_DISK_LABEL", Macro::DeleteLabel, "$DEL_DISK_LABEL input directories macro command disk label is missing."},
    {"DEL_DISK_LETTER", Macro::DeleteLetter,
     "$DEL_DISK_LETTER input directories macro command disk letter is missing."},
};

// Folds the letters a to z only, whatever the locale; other bytes, such as those of UTF-8 letters,
// stay as they are. A null text gives an empty string.
std::string Upper(const char* text)
{
    std::string upper = text ? text : "";
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The path lies at or under the directory (byte for byte, whole components).
bool IsAtOrUnder(const std::string& path, const std::string& directory)
{
    // The root needs its own test: the general one would look for a "/" at index 1 and refuse
    // "/home", where that byte is "h".
    if (directory == "/")
        return !path.empty() && path[0] == '/';
    // The byte after the prefix decides: "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab". A path
    // shorter than the directory fails the comparison first, so the index stays in range.
    return path.compare(0, directory.size(), directory) == 0 &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

// The volume whose root holds the path (the deepest one); null when none.
const tagTRV_DISK_VOLUME* FindVolume(const TRV_List<tagTRV_DISK_VOLUME*>& volumes, const std::string& path)
{
    const tagTRV_DISK_VOLUME* best = nullptr;
    for (const auto* node = volumes.GetHead(); node; node = node->m_Next) {
        const tagTRV_DISK_VOLUME* volume = node->m_Item;
        // With volumes at "/" and "/mnt/usb", the path "/mnt/usb/a" lies under both; the longer
        // root, 8 bytes against 1, wins. Of two equal roots the first is kept.
        if (IsAtOrUnder(path, volume->RootPath) && (!best || strlen(volume->RootPath) > strlen(best->RootPath)))
            best = volume;
    }
    return best;
}

}  // namespace

TRV_CommandInputs::TRV_CommandInputs(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig)
{
}

TRV_CommandInputs::~TRV_CommandInputs() = default;

int TRV_CommandInputs::GetVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* volumes, uint32_t* error)
{
    return TRV_GetDiskVolumeList(volumes, error);
}

int TRV_CommandInputs::GetHostShares(const char* host, std::vector<std::string>* mountPoints, uint32_t* error)
{
    return TRV_GetHostShareMounts(host, mountPoints, error);
}

int TRV_CommandInputs::ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* volumes)
{
    return TRV_ClearVolumeList(volumes);
}

int TRV_CommandInputs::Init(const TRV_List<uint32_t>* entries, uint32_t inputsMode)
{
    Clear();
    if (!entries)
        return 1;
    // An entry that cannot be processed ends the loop, so the entries after it are not looked at.
    for (const TRV_ListItem<uint32_t>* node = entries->GetHead(); node; node = node->m_Next) {
        const char* entry = node->m_Name ? node->m_Name : "";
        int processed = entry[0] == '$' ? ProcessInputMacro(entry, inputsMode) : ProcessInputDir(entry, inputsMode);
        if (!processed)
            return 0;
    }
    return 1;
}

int TRV_CommandInputs::ProcessInputDir(const char* entry, uint32_t mode)
{
    // A share is read through the mount point of its mount here.
    char mounted[TRV_MAX_PATH];
    const char* path = entry;
    // From here on a share is known by its local mount point, so the same directory given as a
    // share and as a path makes one node.
    if (!TRV_GetSharePathRoot(entry).empty()) {
        if (!TRV_ResolveShareMount(entry, mounted, sizeof(mounted))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_ShareNotMountedText(entry).c_str());
            return 0;
        }
        path = mounted;
    }
    // A directory already listed counts as success and keeps the mode of its first node. This lets
    // macros overlap, for example a disk matched both by type and by label.
    if (path && *path && GetListItem(path))
        return 1;
    if (!path || !*path || !TRV_IsPathExists(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Input directory does not exist - %s", path ? path : "");
        return 0;
    }
    if (!AddItemToTail(mode, path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputs::ProcessInputDir: cannot add input directory - %s", path);
        return 0;
    }
    return 1;
}

int TRV_CommandInputs::ProcessInputMacro(const char* text, uint32_t mode)
{
    // Starts behind the "$". The token reader moves the position past the name, and the argument
    // is taken from there.
    uint32_t position = 1;
    char name[TRV_MAX_NAME];
    if (!text || !TRV_GetToken1(text, &position, name, sizeof(name))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid input directories macro command - %s", text ? text : "");
        return 0;
    }
    std::string upperName = Upper(name);
    const MacroRow* macro = nullptr;
    for (const MacroRow& row : kMacros) {
        if (upperName == row.Name)
            macro = &row;
    }
    if (!macro) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid input directories macro command - %s", text);
        return 0;
    }

    std::string argument;
    if (macro->MissingArgument) {
        const char* rest = text + position;
        while (*rest == ' ' || *rest == '\t')
            ++rest;
        argument = rest;
        // Blanks and line ends after the argument are not part of it.
        size_t end = argument.find_last_not_of(" \t\r\n");
        // When nothing but line ends is left, no last character is found and the whole text is
        // erased, so the test below reports a missing argument.
        argument.erase(end == std::string::npos ? 0 : end + 1);
        if (argument.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", macro->MissingArgument);
            return 0;
        }
        // Labels and hosts are matched ignoring letter case; a path keeps
        // its case and is not cut.
        if (macro->Kind != Macro::DeleteLetter) {
            if (argument.size() >= TRV_MAX_NAME)
                argument.resize(TRV_MAX_NAME - 1);
            argument = Upper(argument.c_str());
        }
    }

    switch (macro->Kind) {
    case Macro::LocalDisks:
        return AddLocalDisks(mode);
    case Macro::ExternalDisks:
        return AddExternalDisks(mode);
    case Macro::NetworkDisks:
        return AddNetworkDisks(mode);
    case Macro::AddLabel:
        return AddDiskLabel(argument.c_str(), mode);
    case Macro::AddShares:
        return AddNetworkShares(argument.c_str(), mode);
    case Macro::DeleteLabel:
        return DeleteDiskLabel(argument.c_str(), mode);
    case Macro::DeleteLetter:
        return DeleteDiskLetter(argument.c_str(), mode);
    }
    return 0;
}

// Shared by the macros that add disks. Finding no volumes at all is an error, while volumes of
// which none passes the test give 1 and add nothing.
template <typename Test>
int TRV_CommandInputs::AddVolumes(const char* step, uint32_t mode, Test test)
{
    TRV_List<tagTRV_DISK_VOLUME*> volumes;
    uint32_t error = 0;
    if (!GetVolumeList(&volumes, &error)) {
        // A failed scan may have filled part of the list, so it is released on this path too.
        ClearVolumeList(&volumes);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputs::%s: Cannot scan disk volumes.", step);
        return 0;
    }
    if (!volumes.Count()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputs::%s: No disk volumes detected.", step);
        return 0;
    }
    int result = 1;
    for (const auto* node = volumes.GetHead(); node; node = node->m_Next) {
        const tagTRV_DISK_VOLUME* volume = node->m_Item;
        // Volumes of size 0 are passed over before the test. The first root that cannot be added
        // stops the loop, but the list of volumes is still released below.
        if (volume->Size && test(*volume) && !ProcessInputDir(volume->RootPath, mode)) {
            result = 0;
            break;
        }
    }
    ClearVolumeList(&volumes);
    return result;
}

int TRV_CommandInputs::AddLocalDisks(uint32_t mode)
{
    return AddVolumes("AddLocalDisks", mode,
                      [](const tagTRV_DISK_VOLUME& volume) { return volume.Type == TRV_VOLUME_LOCAL; });
}

int TRV_CommandInputs::AddExternalDisks(uint32_t mode)
{
    return AddVolumes("AddExternalDisks", mode,
                      [](const tagTRV_DISK_VOLUME& volume) { return volume.Type == TRV_VOLUME_EXTERNAL; });
}

int TRV_CommandInputs::AddNetworkDisks(uint32_t mode)
{
    return AddVolumes("AddNetworkDisks", mode, [](const tagTRV_DISK_VOLUME& volume) {
        // Asks for Status 1 as well, which the local and external macros do not.
        return volume.Type == TRV_VOLUME_NETWORK && volume.Status == 1;
    });
}

int TRV_CommandInputs::AddDiskLabel(const char* label, uint32_t mode)
{
    std::string wanted = Upper(label);
    return AddVolumes("AddDiskLabel", mode, [&wanted](const tagTRV_DISK_VOLUME& volume) {
        // A part of the label is enough: "back" finds "Backup1". An empty label would match
        // whatever has Status 1, and ProcessInputMacro refuses it beforehand.
        return volume.Status == 1 && Upper(volume.Label).find(wanted) != std::string::npos;
    });
}

int TRV_CommandInputs::AddNetworkShares(const char* host, uint32_t mode)
{
    if (!TRV_IsValidHostName(host)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputs::AddNetworkShares: invalid host name - %s", host ? host : "");
        return 0;
    }
    std::vector<std::string> shares;
    uint32_t error = 0;
    if (!GetHostShares(host, &shares, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputs::AddNetworkShares: cannot enum network shares in - %s", host);
        return 0;
    }
    // A share that cannot be added is skipped; its own message stands.
    for (const std::string& share : shares)
        ProcessInputDir(share.c_str(), mode);
    // Gives 1 even when the host has no share mounted here.
    return 1;
}

int TRV_CommandInputs::DeleteDiskLabel(const char* label, uint32_t /*mode*/)
{
    std::string wanted = Upper(label);
    TRV_List<tagTRV_DISK_VOLUME*> volumes;
    uint32_t error = 0;
    if (!GetVolumeList(&volumes, &error)) {
        // Without the volumes no entry can be matched to a label.
        ClearVolumeList(&volumes);
        return 1;
    }
    Node* node = GetHead();
    while (node) {
        // Read before the node may be deleted; afterwards its link can no longer be followed.
        Node* next = node->m_Next;
        // The deepest volume decides, so removing the label of the system disk leaves entries on a
        // disk mounted below it, unless that label matches too.
        const tagTRV_DISK_VOLUME* volume = FindVolume(volumes, node->m_Name ? node->m_Name : "");
        if (volume && Upper(volume->Label).find(wanted) != std::string::npos)
            DeleteListItem(node);
        node = next;
    }
    ClearVolumeList(&volumes);
    return 1;
}

int TRV_CommandInputs::DeleteDiskLetter(const char* path, uint32_t /*mode*/)
{
    char directory[TRV_MAX_PATH];
    // A path that cannot be normalized removes nothing and still counts as success. Normalizing
    // comes first because the comparison below is byte for byte.
    if (!path || !TRV_NormalizePath(path, directory, sizeof(directory), 1))
        return 1;
    Node* node = GetHead();
    while (node) {
        Node* next = node->m_Next;
        if (node->m_Name && IsAtOrUnder(node->m_Name, directory))
            DeleteListItem(node);
        node = next;
    }
    return 1;
}
