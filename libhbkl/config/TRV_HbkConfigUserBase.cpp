#include "config/TRV_HbkConfigUserBase.h"

#include <cstring>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Longest text a 260-character field keeps.
constexpr size_t kMaxText = TRV_MAX_NAME - 1;

const char* YesNo(int32_t flag)
{
    return flag ? "yes" : "no";
}

// Cuts a text to the field capacity without splitting a UTF-8 character.
std::string CutText(const char* text)
{
    size_t length = strlen(text);
    if (length <= kMaxText)
        return text;
    length = kMaxText;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return std::string(text, length);
}

// The value of a child element; null when the child is missing or empty.
const char* ChildValue(const TRV_XmlElement* element, const char* name)
{
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(name, &child) || !child)
        return nullptr;
    const char* value = child->GetValue();
    return value && *value ? value : nullptr;
}

// "yes" or "no" in any letter case.
bool ParseYesNo(const char* text, int32_t* flag)
{
    if (TRV_StrCompareNoCase(text, "yes")) {
        *flag = 1;
        return true;
    }
    if (TRV_StrCompareNoCase(text, "no")) {
        *flag = 0;
        return true;
    }
    return false;
}

// A decimal port number 1-65535, surrounding blanks allowed.
bool ParsePort(const char* text, uint16_t* port)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    uint32_t value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        if (value > 65535)
            return false;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    if (!digits || *p || value == 0)
        return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

// Reads an enable element into flag (kept when absent); false when refused.
bool ReadEnable(const TRV_XmlElement* element, int32_t* flag, bool* present)
{
    const char* value = ChildValue(element, "ENABLE");
    *present = value != nullptr;
    if (!value)
        return true;
    if (ParseYesNo(value, flag))
        return true;
    TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_XML_CONFIG_BAD_VALUE, "enable", value);
    return false;
}

// A text element, cut to the field; absent or empty leaves present false.
void ReadText(const TRV_XmlElement* element, const char* name, std::string* text, bool* present)
{
    const char* value = ChildValue(element, name);
    *present = value != nullptr;
    if (value)
        *text = CutText(value);
}

// A password element: protected values are decoded, clear ones taken as
// they stand; false when a protected value does not decode.
bool ReadPassword(const TRV_XmlElement* element, const char* block, std::string* password, bool* present)
{
    const char* value = ChildValue(element, "PASSWORD");
    *present = value != nullptr;
    if (!value)
        return true;
    std::string clear;
    if (!TRV_UnprotectValue(value, clear)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_XML_CONFIG_BAD_PASSWORD, block);
        *present = false;
        return false;
    }
    *password = CutText(clear.c_str());
    return true;
}

int ProtectPassword(const char* clear, const char* block, std::string* stored)
{
    if (TRV_ProtectValue(clear, *stored))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_XML_CONFIG_PROTECT, block);
    return 0;
}

}  // namespace

TRV_HbkConfigUserBase::~TRV_HbkConfigUserBase() = default;

int TRV_HbkConfigUserBase::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    int result = exporter->AddString(0, "<config>");
    result &= exporter->AddString(0, "%s", "");
    result &= exporter->AddElement(1, "product", TRV_HbkGetProductName(GetProductType()));
    result &= exporter->AddElement(1, "version", TRV_HBK_PRODUCT_VERSION);
    if (!result)
        return 0;
    if (!ExportEmailConfig(1, exporter))
        return 0;
    if (!ExportOdbcConfig(1, exporter))
        return 0;
    result = exporter->AddString(0, "%s", "");
    result &= exporter->AddString(0, "</config>");
    return result ? 1 : 0;
}

int TRV_HbkConfigUserBase::ExportEmailConfig(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    std::string password;
    if (!ProtectPassword(GetEmailPassword(), "email", &password))
        return 0;
    int result = exporter->AddString(0, "%s", "");
    result &= exporter->AddString(level, "<email>");
    result &= exporter->AddElement(level + 1, "enable", YesNo(GetEnableEmail()));
    result &= exporter->AddElement(level + 1, "server", GetEmailServer());
    result &= exporter->AddString(level + 1, "<port>%ld</port>", static_cast<long>(GetEmailServerPort()));
    result &= exporter->AddElement(level + 1, "user", GetEmailAccount());
    result &= exporter->AddElement(level + 1, "password", password.c_str());
    result &= exporter->AddElement(level + 1, "address", GetEmailAddress());
    result &= exporter->AddString(level, "</email>");
    return result ? 1 : 0;
}

int TRV_HbkConfigUserBase::ExportOdbcConfig(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    std::string password;
    if (!ProtectPassword(GetOdbcPassword(), "database", &password))
        return 0;
    int result = exporter->AddString(0, "%s", "");
    result &= exporter->AddString(level, "<database>");
    result &= exporter->AddElement(level + 1, "enable", YesNo(GetEnableOdbc()));
    result &= exporter->AddElement(level + 1, "datasource", GetOdbcDataSource());
    result &= exporter->AddElement(level + 1, "username", GetOdbcUser());
    result &= exporter->AddElement(level + 1, "password", password.c_str());
    result &= exporter->AddString(level, "</database>");
    return result ? 1 : 0;
}

int TRV_HbkConfigUserBase::ImportXml(const TRV_XmlElement* root)
{
    TRV_XmlElement* config = nullptr;
    if (!root || !root->GetElement("CONFIG", &config) || !config) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_XML_CONFIG_INVALID);
        return 0;
    }
    int result = 1;
    TRV_XmlElement* block = nullptr;
    if (config->GetElement("EMAIL", &block) && block && !ImportEmailConfig(block))
        result = 0;
    block = nullptr;
    if (config->GetElement("DATABASE", &block) && block && !ImportOdbcConfig(block))
        result = 0;
    return result;
}

int TRV_HbkConfigUserBase::ImportEmailConfig(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    bool ok = true;
    bool hasEnable = false, hasServer = false, hasPort = false, hasUser = false, hasPassword = false,
         hasAddress = false;
    int32_t enable = GetEnableEmail();
    uint16_t port = GetEmailServerPort();
    std::string server, user, password, address;

    ok &= ReadEnable(element, &enable, &hasEnable);
    ReadText(element, "SERVER", &server, &hasServer);
    if (const char* value = ChildValue(element, "PORT")) {
        hasPort = ParsePort(value, &port);
        if (!hasPort) {
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_XML_CONFIG_BAD_VALUE, "port", value);
            ok = false;
        }
    }
    ReadText(element, "USER", &user, &hasUser);
    ok &= ReadPassword(element, "email", &password, &hasPassword);
    ReadText(element, "ADDRESS", &address, &hasAddress);
    if (!ok)
        return 0;

    if (hasEnable)
        SetEnableEmail(enable);
    if (hasServer)
        SetEmailServer(server.c_str());
    if (hasPort)
        SetEmailServerPort(port);
    if (hasUser)
        SetEmailAccount(user.c_str());
    if (hasPassword)
        SetEmailPassword(password.c_str());
    if (hasAddress)
        SetEmailAddress(address.c_str());
    return 1;
}

int TRV_HbkConfigUserBase::ImportOdbcConfig(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    bool ok = true;
    bool hasEnable = false, hasSource = false, hasUser = false, hasPassword = false;
    int32_t enable = GetEnableOdbc();
    std::string source, user, password;

    ok &= ReadEnable(element, &enable, &hasEnable);
    ReadText(element, "DATASOURCE", &source, &hasSource);
    ReadText(element, "USERNAME", &user, &hasUser);
    ok &= ReadPassword(element, "database", &password, &hasPassword);
    if (!ok)
        return 0;

    if (hasEnable)
        SetEnableOdbc(enable);
    if (hasSource)
        SetOdbcDataSource(source.c_str());
    if (hasUser)
        SetOdbcUser(user.c_str());
    if (hasPassword)
        SetOdbcPassword(password.c_str());
    return 1;
}
