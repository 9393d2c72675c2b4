// TRV_EmailNotification: one e-mail notification of an operation's
// settings - whether it is sent, the recipients' addresses and the e-mail
// options block (subject, format, contents; constructed with 3, 3, 0: HTML
// and text offered, summary and errors offered and included, HTML chosen).
// The copy and delete settings own two (error and status notifications);
// plain values, copied field by field; one thread at a time.
//
// Stored form, under the owner's keys: the send flag (int), the address
// list (text) and the options block (a child object, TRV_EmailOptions).
// Command XML, written only when the notification is sent:
//   <error-notifications>ops@example.org</error-notifications>
//   <error-notifications-options>
//     <subject>...</subject> <format>0</format> <flags>3</flags>
//   </error-notifications-options>
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_EmailOptions.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// The keys of one notification in a configuration object.
struct tagTRV_EMAIL_NOTIFICATION_KEYS {
    const char* Send;     // "SendErrorNotifications"
    const char* Address;  // "ErrorNotificationsAddress"
    const char* Block;    // "ErrorNotifications"
};

class TRV_EmailNotification : public TRV_Object {
public:
    // Not sent, no address, e-mail options 3, 3, 0.
    TRV_EmailNotification();
    TRV_EmailNotification(const TRV_EmailNotification& other) = default;
    TRV_EmailNotification& operator=(const TRV_EmailNotification& other) = default;
    ~TRV_EmailNotification() override;

    // Back to the construction values.
    void Reset();

    // Adds the send flag, the addresses and the options block. 0 when a
    // part cannot be written.
    int Serialize(TRV_ConfigObj* object, const tagTRV_EMAIL_NOTIFICATION_KEYS& keys) const;
    // Reads the keys and the block present (absent ones keep their
    // values); the addresses are cut to 259 bytes. 0 when the block cannot
    // be read (reported by the block).
    int Deserialize(const TRV_ConfigObj* object, const tagTRV_EMAIL_NOTIFICATION_KEYS& keys);
    // Reads the address element and the options element (upper-case
    // names): the notification is sent when the addresses are not empty
    // (absent: not sent, no addresses); the options are read over the
    // construction values (absent: those values). 0 (reported) for
    // addresses longer than 259 bytes or malformed options, the
    // notification then unchanged.
    int ImportXml(const TRV_XmlElement* element, const char* name, const char* optionsName);
    // When sent: the address element and the options element (lower-case
    // names) at the level; nothing otherwise.
    int ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name, const char* optionsName) const;

    int32_t GetSend() const { return m_Send; }
    void SetSend(int32_t send) { m_Send = send; }
    const char* GetAddress() const { return m_Address; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetAddress(const char* address);
    TRV_EmailOptions* GetOptions() { return &m_Options; }
    const TRV_EmailOptions* GetOptions() const { return &m_Options; }

private:
    int32_t m_Send = 0;
    char m_Address[TRV_MAX_NAME] = {};
    TRV_EmailOptions m_Options{3, 3, 0};
};
