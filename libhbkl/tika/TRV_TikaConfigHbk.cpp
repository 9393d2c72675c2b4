#include "tika/TRV_TikaConfigHbk.h"

#include <memory>
#include <new>
#include <string>

#include "common/TRV_HbkText.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kServices = "Services";
constexpr const char* kServicesStatusId = "ServicesStatusId";

}  // namespace

TRV_TikaConfigHbk::TRV_TikaConfigHbk()
    : m_Mode(TRV_TIKA_MODE_DISABLED),
      m_NetworkTimeout(10000),
      m_MaxPendingRequests(128),
      m_JavaOptions{},
      m_FileExtensions{},
      m_ShowParseErrors(1),
      m_Services(kServices, nullptr)
{
    TRV_HbkCopyText(m_FileExtensions, sizeof(m_FileExtensions), TRV_TIKA_DEFAULT_EXTENSIONS);
    ResetServices();
    SetObjectValid(m_Services.IsObjectValid() ? 1 : 0);
}

TRV_TikaConfigHbk::TRV_TikaConfigHbk(const TRV_TikaConfigHbk& other)
    : TRV_Object(other), m_Services(kServices, nullptr)
{
    SetObjectValid(0);
    m_Mode = other.m_Mode;
    m_NetworkTimeout = other.m_NetworkTimeout;
    m_MaxPendingRequests = other.m_MaxPendingRequests;
    TRV_HbkCopyText(m_JavaOptions, sizeof(m_JavaOptions), other.m_JavaOptions);
    TRV_HbkCopyText(m_FileExtensions, sizeof(m_FileExtensions), other.m_FileExtensions);
    m_ShowParseErrors = other.m_ShowParseErrors;
    SetObjectValid(m_Services.SetContent(&other.m_Services) ? 1 : 0);
}

TRV_TikaConfigHbk& TRV_TikaConfigHbk::operator=(const TRV_TikaConfigHbk& other)
{
    if (this != &other)
        SetConfig(&other);
    return *this;
}

TRV_TikaConfigHbk::~TRV_TikaConfigHbk() = default;

void TRV_TikaConfigHbk::ResetServices()
{
    m_Services.Clear();
    m_Services.AddField(kServicesStatusId, uint32_t(0), 1);
    m_Services.AddConfigObj(kServices);
}

int TRV_TikaConfigHbk::ClearAll()
{
    ResetServices();
    return 1;
}

uint32_t TRV_TikaConfigHbk::GetServiceCount() const
{
    TRV_ConfigObj* list = m_Services.GetConfigObj(kServices);
    return list ? list->GetFieldCount() : 0;
}

int TRV_TikaConfigHbk::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_TIKA_SERIALIZE_NO_OBJECT);
        return 0;
    }
    int ok = 1;
    ok &= object->AddField("Mode", m_Mode, 1);
    ok &= object->AddField("NetworkTimeout", m_NetworkTimeout, 1);
    ok &= object->AddField("MaxPendingRequests", m_MaxPendingRequests, 1);
    ok &= object->AddField("JavaOptions", m_JavaOptions, 1);
    ok &= object->AddField("FileExtensions", m_FileExtensions, 1);
    ok &= object->AddField("ShowParseErrors", m_ShowParseErrors, 1);
    if (!ok)
        return 0;
    TRV_ConfigObj* services = object->AddConfigObj(kServices);
    return services && services->SetContent(&m_Services) ? 1 : 0;
}

int TRV_TikaConfigHbk::Deserialize(const TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_TIKA_DESERIALIZE_NO_OBJECT);
        return 0;
    }
    ClearAll();
    object->GetField("Mode", &m_Mode);
    object->GetField("NetworkTimeout", &m_NetworkTimeout);
    object->GetField("MaxPendingRequests", &m_MaxPendingRequests);
    std::string text;
    if (object->GetField("JavaOptions", &text))
        TRV_HbkCopyText(m_JavaOptions, sizeof(m_JavaOptions), text.c_str());
    if (object->GetField("FileExtensions", &text))
        TRV_HbkCopyText(m_FileExtensions, sizeof(m_FileExtensions), text.c_str());
    object->GetField("ShowParseErrors", &m_ShowParseErrors);
    if (!object->IsFieldExists(kServices))
        return 1;
    TRV_ConfigObj* services = object->GetConfigObj(kServices);
    TRV_ConfigObj* list = services ? services->GetConfigObj(kServices) : nullptr;
    if (!services || (services->IsFieldExists(kServices) && !list) || !m_Services.SetContent(services)) {
        ResetServices();
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_TIKA_DESERIALIZE_SERVICES);
        return 0;
    }
    if (!list)
        m_Services.AddConfigObj(kServices);
    return 1;
}

int TRV_TikaConfigHbk::SetServices(const TRV_ConfigObj* services)
{
    TRV_ConfigObj* list = services ? services->GetConfigObj(kServices) : nullptr;
    if (!services || !list || !m_Services.SetContent(services))
        return 0;
    return 1;
}

int TRV_TikaConfigHbk::SetConfig(const TRV_TikaConfigHbk* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj temp("TikaConfig", nullptr);
    if (!other->Serialize(&temp))
        return 0;
    return Deserialize(&temp);
}

TRV_TikaConfigHbk* TRV_TikaConfigHbk::Clone() const
{
    std::unique_ptr<TRV_TikaConfigHbk> copy(new (std::nothrow) TRV_TikaConfigHbk());
    if (!copy || !copy->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigHbk::Clone: Cannot create TRV_TikaConfigHbk");
        return nullptr;
    }
    if (!copy->SetConfig(this)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaConfigHbk::Clone: Cannot copy Tika configuration");
        return nullptr;
    }
    return copy.release();
}

int TRV_TikaConfigHbk::MatchExtension(const char* extension) const
{
    return MatchExtensionList(m_FileExtensions, extension);
}

int TRV_TikaConfigHbk::MatchExtensionList(const char* extensions, const char* extension)
{
    if (!extensions || !extension || !*extension)
        return 0;
    uint32_t position = 0;
    char token[TRV_MAX_NAME];
    while (TRV_GetToken1(extensions, &position, token, sizeof(token))) {
        if (TRV_StrCompareNoCase(token, extension))
            return 1;
    }
    return 0;
}

const char* TRV_TikaConfigHbk::GetModeDescr() const
{
    return DescribeMode(m_Mode);
}

const char* TRV_TikaConfigHbk::DescribeMode(uint32_t mode)
{
    switch (mode) {
    case TRV_TIKA_MODE_DISABLED:
        return "Disabled";
    case TRV_TIKA_MODE_ENABLED:
        return "Enabled";
    case TRV_TIKA_MODE_OPTIONAL:
        return "Optional";
    default:
        return "Error";
    }
}

int TRV_TikaConfigHbk::SetJavaOptions(const char* options)
{
    return TRV_HbkCopyText(m_JavaOptions, sizeof(m_JavaOptions), options);
}

int TRV_TikaConfigHbk::SetFileExtensions(const char* extensions)
{
    return TRV_HbkCopyText(m_FileExtensions, sizeof(m_FileExtensions), extensions);
}
