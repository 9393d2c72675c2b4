// TRV_SDupOperation: the settings of the hash signature scan - the
// signature algorithm, a data directory (stored and exported with the
// settings; the scan itself does not read it), the process options and the
// file-matching rules. Owned by whoever made it; the scan engine keeps its
// own copy.
//
// Stored form: the rows of its settings table in the .cpp file (the nested
// objects "ProcessOptions" and "Rules" among them). Command XML body:
// "<signature>" (the short name of the algorithm), "<data>", the process options and, when there
// are rules, an empty line and the rules. Import reads every signature
// name export writes (SHA256, SHA512, SHA1, MD5, BLAKE2S, BLAKE2B).
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_SDupOperation : public TRV_Object {
public:
    explicit TRV_SDupOperation(TRV_HbkConfigUser* userConfig);
    TRV_SDupOperation(const TRV_SDupOperation& other);
    TRV_SDupOperation& operator=(const TRV_SDupOperation& other);
    ~TRV_SDupOperation() override;

    // SHA-256, one worker thread, no data directory. 1.
    int InitDefaultOptions();
    int Serialize(TRV_ConfigObj* object) const;
    // A nested object that does not load fails; the settings then stay.
    int Deserialize(TRV_ConfigObj* object);
    int SetContent(const TRV_SDupOperation* other);
    // The command being imported is not read.
    int ImportXml(TRV_Command* command, TRV_XmlElement* element);
    int ExportXml(TRV_XmlExporter* exporter) const;

    // The code of a signature name (the names above, any letter case); -1
    // (0xFFFFFFFF) for another text.
    static uint32_t SignatureTypeOf(const char* name);
    // 1 for the codes the scan computes (0, 1, 2, 5, 6, 7).
    static int IsSignatureType(uint32_t type);

    uint32_t GetSignatureType() const { return m_SignatureType; }
    void SetSignatureType(uint32_t type) { m_SignatureType = type; }
    const char* GetDataDir() const { return m_DataDir; }
    void SetDataDir(const char* directory);
    TRV_ProcessOptions* GetProcessOptions() { return &m_ProcessOptions; }
    const TRV_ProcessOptions* GetProcessOptions() const { return &m_ProcessOptions; }
    TRV_SearchRuleList* GetSearchRules() { return &m_Rules; }
    const TRV_SearchRuleList* GetSearchRules() const { return &m_Rules; }

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_SignatureType;
    char m_DataDir[TRV_MAX_PATH];
    TRV_ProcessOptions m_ProcessOptions;
    TRV_SearchRuleList m_Rules;
};
