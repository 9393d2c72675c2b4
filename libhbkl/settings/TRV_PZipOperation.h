// TRV_PZipOperation: the settings of a "Compression Preview" command, which
// estimates how much space compressing the matching files would save and
// lists the results: how many results it keeps and the compression level of
// the estimate. Follows the pattern of TRV_Operation; owned by whoever made
// it, read by the compression preview engine from its own copy.
//
// Stored form: the rows of its settings table in the .cpp file, then the
// base part (TRV_Operation).
//
// Command XML body:
//   <max-results>10000</max-results>
//   <zip-level>6</zip-level>
//   <process>...</process>
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <exclude>...</exclude>                  (when directories are excluded)
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Compression levels of the ZIP writer: 1 fastest to 9 smallest.
constexpr uint32_t TRV_ZIP_LEVEL_MIN = 1;
constexpr uint32_t TRV_ZIP_LEVEL_DEFAULT = 6;
constexpr uint32_t TRV_ZIP_LEVEL_MAX = 9;

class TRV_PZipOperation : public TRV_Operation {
public:
    // The base defaults with one directory scan thread; 10000 results,
    // level 6.
    explicit TRV_PZipOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_PZipOperation(const TRV_PZipOperation& other);
    TRV_PZipOperation& operator=(const TRV_PZipOperation& other);
    ~TRV_PZipOperation() override;

    // Empties the object, writes "MaxResults", "ZipLevel" and the base part.
    // 0 (reported) for a null object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present and the base part; the excluded directories
    // become the stored ones. A level outside 1-9, or a part that cannot be
    // read, fails with a report and leaves the settings unchanged. 0
    // (reported) for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: "MAX-RESULTS" (10000), "ZIP-LEVEL" (6, 1-9),
    // "EXCLUDE", "RULES", "PROCESS". On a failure (reported) the settings
    // are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "PZipOperation".
    int SetContent(const TRV_PZipOperation* other);
    // Nothing to prepare. 1.
    int Init(TRV_HbkConfig* config, TRV_ConfigObj* profile);

    uint32_t GetMaxResults() const { return m_MaxResults; }
    void SetMaxResults(uint32_t maxResults) { m_MaxResults = maxResults; }
    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

    uint32_t GetZipLevel() const { return m_ZipLevel; }
    void SetZipLevel(uint32_t zipLevel) { m_ZipLevel = zipLevel; }

protected:
    // Empties the excluded directories. 1.
    int ClearAll();

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    uint32_t m_MaxResults;
    uint32_t m_ZipLevel;
};
