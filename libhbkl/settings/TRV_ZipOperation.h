// TRV_ZipOperation: the settings of a "File Compression" command, which
// copies or moves the matching files into ZIP archives: the compression
// level, the writer's buffer, how files are grouped into archives and where
// they go, and volume splitting. Follows the pattern of TRV_Operation; owned
// by whoever made it, read by the compression engine from its own copy.
//
// Stored form: the rows of its settings table in the .cpp file, then the
// base part (TRV_Operation).
//
// Command XML body:
//   <zip-level>6</zip-level>
//   <zip-buffer>49152</zip-buffer>
//   <dest-mode>0</dest-mode>
//   <dest>/backup/logs.zip</dest>          (the archive, or its directory)
//   <zip-disk-size>0</zip-disk-size>
//   <split-to-volumes>no</split-to-volumes>
//   <process>...</process>
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <exclude>...</exclude>                  (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "docs/TRV_ZipFile.h"  // TRV_ZIP_DEFAULT_BUFFER, the writer's buffer (49152)
#include "settings/TRV_Operation.h"
#include "settings/TRV_PZipOperation.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Destination modes: how files are grouped into archives.
constexpr uint32_t TRV_ZIP_DEST_ONE_ARCHIVE = 0;  // the destination, or a new archive in it
constexpr uint32_t TRV_ZIP_DEST_PER_YEAR = 1;     // "<archive> (2024).zip"
constexpr uint32_t TRV_ZIP_DEST_PER_OWNER = 2;    // "<archive> (owner).zip", "Unknown"
constexpr uint32_t TRV_ZIP_DEST_PER_EXTENSION = 3;  // "<archive> (EXT).zip", "NOEXT"
constexpr uint32_t TRV_ZIP_DEST_PER_FILE = 4;     // "<file>.zip" beside each file

class TRV_ZipOperation : public TRV_Operation {
public:
    // The base defaults with one directory scan thread; level 6, a
    // 49152-byte buffer, one archive, no destination, no volumes.
    explicit TRV_ZipOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_ZipOperation(const TRV_ZipOperation& other);
    TRV_ZipOperation& operator=(const TRV_ZipOperation& other);
    ~TRV_ZipOperation() override;

    // Empties the object, writes the six keys and the base part. 0
    // (reported) for a null object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present and the base part; the excluded directories
    // become the stored ones. A level outside 1-9, a destination mode above
    // 4, or a part that cannot be read fails with a report and leaves the
    // settings unchanged. 0 (reported) for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: "ZIP-LEVEL" (6, 1-9), "ZIP-BUFFER" (above 0),
    // "DEST-MODE" (0-4), "DEST", "ZIP-DISK-SIZE", "SPLIT-TO-VOLUMES" (a
    // missing one takes the construction value), "EXCLUDE", "RULES",
    // "PROCESS". On a failure (reported) the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "ZipOperation".
    int SetContent(const TRV_ZipOperation* other);
    // Nothing to prepare. 1.
    int Init(TRV_HbkConfig* config, TRV_ConfigObj* profile);

    // 1 when several streams write into archives they share (more or fewer
    // than one stream and a destination mode below 4).
    int IsZipSyncRequired() const;
    // Whether the files are moved into the archives (the process options'
    // move flag).
    int IsMove() const;
    void SetMove(int move);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

    uint32_t GetZipLevel() const { return m_ZipLevel; }
    void SetZipLevel(uint32_t zipLevel) { m_ZipLevel = zipLevel; }
    uint32_t GetZipBuffer() const { return m_ZipBuffer; }
    void SetZipBuffer(uint32_t zipBuffer) { m_ZipBuffer = zipBuffer; }
    uint32_t GetDestMode() const { return m_DestMode; }
    void SetDestMode(uint32_t destMode) { m_DestMode = destMode; }
    const char* GetDestName() const { return m_DestName; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetDestName(const char* destName);
    int32_t GetSplitToVolumes() const { return m_SplitToVolumes; }
    void SetSplitToVolumes(int32_t splitToVolumes) { m_SplitToVolumes = splitToVolumes; }
    uint64_t GetZipDiskSize() const { return m_ZipDiskSize; }
    void SetZipDiskSize(uint64_t zipDiskSize) { m_ZipDiskSize = zipDiskSize; }

protected:
    // Empties the excluded directories. 1.
    int ClearAll();

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    uint32_t m_ZipLevel;
    uint32_t m_ZipBuffer;
    uint32_t m_DestMode;
    char m_DestName[TRV_MAX_PATH];
    int32_t m_SplitToVolumes;
    uint64_t m_ZipDiskSize;
};
