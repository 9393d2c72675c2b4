// The General page of the secure copy and secure sync dialogs, on either
// page base: the remote server (host and port), its account (user and
// password) and the directories. The sync page starts with the source
// directory and the destination directory; the copy page ends with the
// destination directory. Every text row must be filled (checked in row
// order, which is also the order of the messages); the port is not checked.
// Text is stored as typed; an entry takes as many characters as its field
// has bytes, and a text whose UTF-8 form is longer is cut at a character
// boundary to what the field holds. The password is shown masked and never put into a message. GUI
// thread only.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include <array>
#include <type_traits>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Types.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "settings/TRV_SsyncOperation.h"

template <typename Base>
class TRV_SecureGeneralTab : public Base {
public:
    using Op = typename Base::Operation;
    static constexpr bool kSync = std::is_same_v<Op, TRV_SsyncOperation>;

    enum Field { kSource, kDestDir, kHost, kUser, kPassword };

    TRV_SecureGeneralTab(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
        : Base(parent), m_Config(config), m_UserConfig(userConfig)
    {
        m_Layout = new QGridLayout(this);
        m_Layout->setContentsMargins(0, 0, 0, 0);
        if (kSync)
            m_Fields = {kSource, kDestDir, kHost, kUser, kPassword};
        else
            m_Fields = {kHost, kUser, kPassword, kDestDir};
        int row = 0;
        for (Field field : m_Fields) {
            QLabel* label = TRV_NewRowLabel(this, kRows[field].Label, row == 0 ? 124 : 0);
            m_Edits[field] = new QLineEdit(this);
            m_Edits[field]->setFixedHeight(24);
            m_Edits[field]->setMaxLength(static_cast<int>(CapacityOf(field) - 1));
            if (field == kPassword)
                m_Edits[field]->setEchoMode(QLineEdit::Password);
            m_Layout->addWidget(label, row, 0);
            if (field == kHost) {
                m_Layout->addWidget(m_Edits[field], row, 1);
                auto* portLabel = new QLabel("Port:", this);
                portLabel->setFixedSize(40, 24);
                portLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_Port = TRV_NewSettingSpin<Op>(this, "DestPort", 8000);
                m_Port->setFixedSize(60, 24);
                m_Layout->addWidget(portLabel, row, 2);
                m_Layout->addWidget(m_Port, row, 3);
            } else {
                m_Layout->addWidget(m_Edits[field], row, 1, 1, 3);
            }
            ++row;
        }
        m_Layout->setRowStretch(row, 1);
        m_Layout->setColumnStretch(1, 1);
    }

    int FillTab(Op* operation) override
    {
        for (Field field : m_Fields) {
            const char* text = Text(operation, field);
            m_Edits[field]->setText(QString::fromUtf8(text ? text : ""));
            m_Edits[field]->setCursorPosition(0);  // the start of a long text in view
            if (field == kHost)
                TRV_ShowSpinValue(m_Port, operation->GetDestPort());
        }
        return 1;
    }

    int UpdateOperation(Op* operation) override
    {
        for (Field field : m_Fields) {
            char text[TRV_MAX_PATH];
            TRV_CopyEditText(m_Edits[field], text, CapacityOf(field));
            SetText(operation, field, text);
            if (field == kHost)
                operation->SetDestPort(static_cast<uint32_t>(m_Port->value()));
        }
        return 1;
    }

    int Validate() override
    {
        for (Field field : m_Fields) {
            if (m_Edits[field]->text().isEmpty()) {
                TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", kRows[field].Missing);
                return 0;
            }
        }
        return 1;
    }

    QLineEdit* GetEdit(Field field) const { return m_Edits[field]; }
    QSpinBox* GetPortBox() const { return m_Port; }

private:
    struct Row {
        const char* Label;
        const char* Missing;
    };
    static constexpr Row kRows[] = {
        {"Source Directory:", "Please, specify a source directory."},
        {"Destination Directory:", "Please, specify a destination directory."},
        {"Harbrook Server Host:", "Please, specify a Harbrook Server host name or an IP address."},
        {"Harbrook Server User:", "Please, specify a Harbrook Server user name."},
        {"Harbrook Password:", "Please, specify a Harbrook Server password."},
    };

    // The field's bytes, terminator counted; an entry takes no more
    // characters than that, so a stored text is never shown cut.
    static uint32_t CapacityOf(Field field) { return field == kSource || field == kDestDir ? TRV_MAX_PATH : TRV_MAX_NAME; }

    static const char* Text(const Op* operation, Field field)
    {
        switch (field) {
        case kSource:
            if constexpr (kSync)
                return operation->GetSourceDirectory();
            return nullptr;
        case kDestDir:
            return operation->GetDestDirectory();
        case kHost:
            return operation->GetDestHost();
        case kUser:
            return operation->GetDestUser();
        case kPassword:
            return operation->GetDestPassword();
        }
        return nullptr;
    }

    static void SetText(Op* operation, Field field, const char* text)
    {
        switch (field) {
        case kSource:
            if constexpr (kSync)
                operation->SetSourceDirectory(text);
            break;
        case kDestDir:
            operation->SetDestDirectory(text);
            break;
        case kHost:
            operation->SetDestHost(text);
            break;
        case kUser:
            operation->SetDestUser(text);
            break;
        case kPassword:
            operation->SetDestPassword(text);
            break;
        }
    }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    std::vector<Field> m_Fields;
    std::array<QLineEdit*, 5> m_Edits{};
    QSpinBox* m_Port = nullptr;
};
