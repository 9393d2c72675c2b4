// The part of the per-user configuration that the logs of this library and
// the e-mail and database settings transfer work with. The accessors are
// pure virtual: the user configuration derives from this class and answers
// them from its own fields (texts of 260 characters, terminator included;
// passwords in clear in memory). On top of them this class writes and reads
// the small XML document that moves a server's notification e-mail account
// and ODBC report database between installations; the two passwords travel
// only in protected form (TRV_ProtectValue with the installation key).
// Objects belong to whoever made them; one thread uses one at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_CrashLog;
class TRV_XmlElement;
class TRV_XmlExporter;

// Reported (level 5) when a document has no configuration element.
constexpr const char* TRV_MSG_XML_CONFIG_INVALID = "XML configuration data is invalid.\n";
// Reported (level 5) for a value of the document that is refused; the
// setting keeps its value. Arguments: element name, the value.
constexpr const char* TRV_MSG_XML_CONFIG_BAD_VALUE = "Invalid value of <%s> in XML configuration data - %s";
// Reported (level 5) when a protected password does not decode with this
// installation's key. Argument: "email" or "database".
constexpr const char* TRV_MSG_XML_CONFIG_BAD_PASSWORD =
    "Cannot decode the %s password of the XML configuration data (protected with another key?)";
// Reported (level 5) when a password cannot be protected for the export.
constexpr const char* TRV_MSG_XML_CONFIG_PROTECT = "Cannot protect the %s password for the XML configuration data";

class TRV_HbkConfigUserBase : public TRV_Object {
public:
    TRV_HbkConfigUserBase() = default;
    ~TRV_HbkConfigUserBase() override;

    // Product type of the configuration (names the product in documents).
    virtual uint32_t GetProductType() const = 0;

    // Error limit of a run; the process log keeps twice this many items.
    virtual uint32_t GetMaxTotalErrors() const = 0;
    // Whether the message log also appends its messages to a daily file,
    // and the directory of those files.
    virtual int32_t GetSaveMessageLogs() const = 0;
    virtual const char* GetMessageLogsDirectory() const = 0;

    // Advanced option by name: 1 when it exists with a non-zero value, 0
    // for a null or empty name, an unknown option or a zero value.
    virtual int GetAdvancedOption(const char* name) const = 0;
    // The crash log the configuration owns (off unless "Enable Crash Log
    // File" is on); engines and scan workers write their trace lines to it.
    virtual TRV_CrashLog* GetCrashLog() = 0;

    // Notification e-mail account. Text setters copy at most 259 bytes.
    virtual int32_t GetEnableEmail() const = 0;
    virtual void SetEnableEmail(int32_t enable) = 0;
    virtual const char* GetEmailServer() const = 0;
    virtual void SetEmailServer(const char* server) = 0;
    virtual uint16_t GetEmailServerPort() const = 0;
    virtual void SetEmailServerPort(uint16_t port) = 0;
    virtual const char* GetEmailAccount() const = 0;
    virtual void SetEmailAccount(const char* account) = 0;
    virtual const char* GetEmailPassword() const = 0;
    virtual void SetEmailPassword(const char* password) = 0;
    virtual const char* GetEmailAddress() const = 0;
    virtual void SetEmailAddress(const char* address) = 0;

    // ODBC report database (also the operation log's SQL target).
    virtual int32_t GetEnableOdbc() const = 0;
    virtual void SetEnableOdbc(int32_t enable) = 0;
    virtual const char* GetOdbcDataSource() const = 0;
    virtual void SetOdbcDataSource(const char* dataSource) = 0;
    virtual const char* GetOdbcUser() const = 0;
    virtual void SetOdbcUser(const char* user) = 0;
    virtual const char* GetOdbcPassword() const = 0;
    virtual void SetOdbcPassword(const char* password) = 0;

    // Writes the whole document:
    //   <config>, product and version, the e-mail block, the database
    //   block, </config>, with empty lines between the parts.
    // 1, or 0 when a block fails (the exporter keeps the lines written).
    int ExportXml(TRV_XmlExporter* exporter) const;
    // One block at the level, preceded by an empty line; 1, or 0 when its
    // password cannot be protected.
    int ExportEmailConfig(uint32_t level, TRV_XmlExporter* exporter) const;
    int ExportOdbcConfig(uint32_t level, TRV_XmlExporter* exporter) const;

    // Reads a parsed document (the root that holds "CONFIG"): the "EMAIL"
    // and "DATABASE" blocks when present. 0 with TRV_MSG_XML_CONFIG_INVALID
    // when there is no "CONFIG" element (nothing changed), or when a block
    // refused a value; otherwise 1. Nothing is saved here.
    int ImportXml(const TRV_XmlElement* root);
    // One block. Each setting is read only when its element exists and has
    // a value; texts are cut to 259 bytes; a protected password is decoded,
    // a clear one taken as it stands. A malformed value (port not a number
    // in 1-65535, enable neither "yes" nor "no", a password that does not
    // decode) is reported and the whole block is left unapplied: 0. Else 1.
    int ImportEmailConfig(const TRV_XmlElement* element);
    int ImportOdbcConfig(const TRV_XmlElement* element);
};
