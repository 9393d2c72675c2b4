// TRV_TikaConfigHbk: the product's text-extraction settings (mode, network
// time-out, request queue limit, Java options, the file extensions sent to
// extraction, the parse-error policy) with the configured extraction
// services. The user configuration owns one for its whole life; engines and
// the text rules read it. Not thread-safe: the owner guards changes.
//
// The services are kept in their stored form (the "Services" child: a
// "ServicesStatusId" and a "Services" object with one child per service),
// read and written back whole, so that nothing is lost here.
#pragma once

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

// Mode values.
constexpr uint32_t TRV_TIKA_MODE_DISABLED = 0;
constexpr uint32_t TRV_TIKA_MODE_ENABLED = 1;
constexpr uint32_t TRV_TIKA_MODE_OPTIONAL = 2;

constexpr uint32_t TRV_TIKA_EXTENSIONS_SIZE = 520;
// The kinds the project's text server reads: PDF, the Word, Excel and
// PowerPoint documents, the OpenDocument text, spreadsheet and
// presentation, EPUB and RTF.
constexpr const char* TRV_TIKA_DEFAULT_EXTENSIONS = "PDF DOC DOCX XLS XLSX PPTX ODT ODS ODP EPUB RTF";
// Documents whose text is compressed or encoded (PDF streams, the ZIP-based
// office formats and EPUB, RTF, the older binary office formats): a search
// of their raw bytes finds almost nothing, so a text search that does not
// get their text through extraction counts them as not searched.
constexpr const char* TRV_TIKA_ENCODED_EXTENSIONS =
    "PDF DOC DOCX DOCM DOT DOTX DOTM XLS XLSX XLSM XLSB XLTX PPT PPTX PPTM PPSX POTX ODT ODS ODP ODG OTT OTS OTP "
    "EPUB RTF";

constexpr const char* TRV_MSG_TIKA_SERIALIZE_NO_OBJECT = "TRV_TikaConfigHbk::Serialize: config object is not set";
constexpr const char* TRV_MSG_TIKA_DESERIALIZE_NO_OBJECT = "TRV_TikaConfigHbk::Deserialize: config object is not set";
constexpr const char* TRV_MSG_TIKA_DESERIALIZE_SERVICES =
    "TRV_TikaConfigHbk::Deserialize: cannot deserialize the service list";

class TRV_TikaConfigHbk : public TRV_Object {
public:
    // Mode 0, NetworkTimeout 10000, MaxPendingRequests 128, no Java
    // options, the default extensions, ShowParseErrors 1, no services.
    TRV_TikaConfigHbk();
    TRV_TikaConfigHbk(const TRV_TikaConfigHbk& other);
    TRV_TikaConfigHbk& operator=(const TRV_TikaConfigHbk& other);
    ~TRV_TikaConfigHbk() override;

    // Empties the service list; 1.
    int ClearAll();

    // "Mode", "NetworkTimeout", "MaxPendingRequests", "JavaOptions",
    // "FileExtensions", "ShowParseErrors" and the child "Services". 0 for a
    // null object (reported) or one that cannot take them.
    int Serialize(TRV_ConfigObj* object) const;
    // Clears, then reads the keys present (missing keys keep their values;
    // texts are cut to their fields) and the "Services" child when there is
    // one. 0 for a null object or a "Services" entry that is not an object
    // (reported; the keys read stay).
    int Deserialize(const TRV_ConfigObj* object);
    // Copies another object's settings and services.
    int SetConfig(const TRV_TikaConfigHbk* other);
    // A new copy; null (reported) on failure.
    TRV_TikaConfigHbk* Clone() const;

    // 1 when files with this extension (without its dot, any letter case)
    // go to text extraction: it is one of the blank-separated
    // FileExtensions.
    int MatchExtension(const char* extension) const;
    // The same test against another blank-separated list (a service's own).
    static int MatchExtensionList(const char* extensions, const char* extension);

    // "Disabled", "Enabled", "Optional"; "Error" for another value.
    const char* GetModeDescr() const;
    // The word of a mode value: "Disabled", "Enabled", "Optional", else
    // "Error".
    static const char* DescribeMode(uint32_t mode);
    int IsEnabled() const { return m_Mode != TRV_TIKA_MODE_DISABLED ? 1 : 0; }

    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t mode) { m_Mode = mode; }
    uint32_t GetNetworkTimeout() const { return m_NetworkTimeout; }
    void SetNetworkTimeout(uint32_t milliseconds) { m_NetworkTimeout = milliseconds; }
    uint32_t GetMaxPendingRequests() const { return m_MaxPendingRequests; }
    void SetMaxPendingRequests(uint32_t count) { m_MaxPendingRequests = count; }
    // Text setters cut to the field (259 and 519 bytes); 0 when cut.
    const char* GetJavaOptions() const { return m_JavaOptions; }
    int SetJavaOptions(const char* options);
    const char* GetFileExtensions() const { return m_FileExtensions; }
    int SetFileExtensions(const char* extensions);
    int GetShowParseErrors() const { return m_ShowParseErrors; }
    void SetShowParseErrors(int show) { m_ShowParseErrors = show; }

    // The services' stored form, and the number of services in it.
    const TRV_ConfigObj* GetServices() const { return &m_Services; }
    uint32_t GetServiceCount() const;
    // Replaces the services with another stored form (a "Services" child
    // inside it required); 0 and nothing changed otherwise.
    int SetServices(const TRV_ConfigObj* services);

private:
    void ResetServices();

    uint32_t m_Mode;
    uint32_t m_NetworkTimeout;
    uint32_t m_MaxPendingRequests;
    char m_JavaOptions[TRV_MAX_NAME];
    char m_FileExtensions[TRV_TIKA_EXTENSIONS_SIZE];
    int32_t m_ShowParseErrors;
    TRV_ConfigObj m_Services;
};
