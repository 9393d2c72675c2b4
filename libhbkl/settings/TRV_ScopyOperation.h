// TRV_ScopyOperation: the settings of a "Secure File Copy" command, which
// copies the matching files of its inputs into a directory on another
// server of the system, reached over its control port with an account of
// that server, compressing what it sends. Follows the pattern of
// TRV_Operation; owned by whoever made it, read by the secure copy engine
// from its own copy.
//
// The destination password is held in clear in memory for the login and is
// never written in clear: the stored form keeps it protected by the
// installation key (TRV_DestPassword.h), and the command XML leaves it out,
// so an exported command carries no secret; the password is set again where
// the command is imported. An imported "dest-password" (clear, or protected
// by this installation) is still taken.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (the password protected).
//
// Command XML body:
//   <dest-host>backup.example.org</dest-host>
//   <dest-port>8094</dest-port>
//   <dest-user>admin</dest-user>
//   <dest-dir>/srv/backup</dest-dir>
//   <compression-level>6</compression-level>
//
//   <process>...</process>
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <exclude>...</exclude>                  (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/TRV_Operation.h"

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// The remote server's control port a new secure copy or sync connects to.
constexpr uint32_t TRV_REMOTE_DEFAULT_PORT = 8094;
// Compression levels: 1 maximum speed, 6 normal, 9 maximum compression.
constexpr uint32_t TRV_COMPRESSION_LEVEL_MIN = 1;
constexpr uint32_t TRV_COMPRESSION_LEVEL_DEFAULT = 6;
constexpr uint32_t TRV_COMPRESSION_LEVEL_MAX = 9;
// The highest port number.
constexpr uint32_t TRV_REMOTE_PORT_MAX = 65535;

class TRV_ScopyOperation : public TRV_Operation {
public:
    // The base defaults; no host, port 8094, the default account name, no
    // password, no directory, compression level 6.
    explicit TRV_ScopyOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_ScopyOperation(const TRV_ScopyOperation& other);
    TRV_ScopyOperation& operator=(const TRV_ScopyOperation& other);
    ~TRV_ScopyOperation() override;

    // Empties the object, then writes the base part and the six keys (the
    // password protected). 0 (reported) for a null object, or when a part
    // cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part, then the keys present (a clear password of an
    // older file is taken). A port outside 1-65535, a compression level
    // outside 1-9, an overlong password or a part that cannot be read fails
    // with a report and leaves the settings unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body (the command is not used): "DEST-HOST" and
    // "DEST-DIR" are required (empty: none chosen yet, as new settings
    // write them); "DEST-PORT" (8094), "DEST-USER"
    // (the default account name), "DEST-PASSWORD" (empty) and
    // "COMPRESSION-LEVEL" (6) take their defaults when absent; then
    // "EXCLUDE", "RULES", "PROCESS". On a failure (reported) the settings
    // are unchanged.
    int ImportXml(const TRV_Command* command, TRV_XmlElement* element);
    // Writes the body at level 1, the password left out. 0 when a part
    // cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "ScopyOperation".
    int SetContent(const TRV_ScopyOperation* other);

    // 1 when the destination directory is a network location.
    int ProcessesNetworkLocations() const;

    const char* GetDestHost() const { return m_DestHost; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDestHost(const char* destHost);
    uint32_t GetDestPort() const { return m_DestPort; }
    void SetDestPort(uint32_t destPort) { m_DestPort = destPort; }
    const char* GetDestUser() const { return m_DestUser; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDestUser(const char* destUser);
    // The clear password, for the login.
    const char* GetDestPassword() const { return m_DestPassword; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetDestPassword(const char* destPassword);
    const char* GetDestDirectory() const { return m_DestDirectory; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetDestDirectory(const char* destDirectory);
    uint32_t GetCompressionLevel() const { return m_CompressionLevel; }
    void SetCompressionLevel(uint32_t compressionLevel) { m_CompressionLevel = compressionLevel; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    char m_DestHost[TRV_MAX_NAME];
    uint32_t m_DestPort;
    char m_DestUser[TRV_MAX_NAME];
    char m_DestPassword[TRV_MAX_NAME];
    char m_DestDirectory[TRV_MAX_PATH];
    uint32_t m_CompressionLevel;
};
