/*
 * Turns bytes into HEX text, lets the user change a copy, and turns that back into bytes.
 * SetHexData has to run before exec, because Accept measures the new text against the current one.
 * Accept closes the dialog once the text parses; the caller then fetches the bytes with
 * GetHexData, which parses the same text again.
 */
#include "filetools/TRV_BinEditDlg.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "text/TRV_String.h"

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

TRV_BinEditDlg::TRV_BinEditDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Enter HEX Data");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* currentLabel = new QLabel("Current Data:", this);
    // 80 pixels, or what the text needs in the system's font.
    currentLabel->setFixedSize(std::max(80, currentLabel->sizeHint().width()), 24);
    auto* newLabel = new QLabel("New HEX Data:", this);
    newLabel->setFixedHeight(24);
    m_Current = new QLineEdit(this);
    m_Current->setFixedHeight(24);
    m_Current->setMaxLength(1024);
    m_Current->setReadOnly(true);
    m_New = new QLineEdit(this);
    m_New->setFixedHeight(24);
    m_New->setMaxLength(1024);
    grid->addWidget(currentLabel, 0, 0);
    grid->addWidget(m_Current, 0, 1);
    grid->addWidget(newLabel, 1, 0);
    grid->addWidget(m_New, 1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_Save);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_Save, &QToolButton::clicked, this, &TRV_BinEditDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(400, 122);
    m_New->setFocus();
}

// The blank goes between bytes and not after the last, so n bytes give 3n - 1 characters: three
// bytes give 8. TRV_BinEditor relies on this spacing to turn a character position into a byte
// offset.
QString TRV_BinEditDlg::HexText(const unsigned char* bytes, uint32_t count)
{
    QString text;
    for (uint32_t i = 0; i < count; ++i) {
        // Room for two digits, a blank and the terminating zero.
        char digits[4];
        snprintf(digits, sizeof(digits), i + 1 < count ? "%.2X " : "%.2X", bytes[i]);
        text += digits;
    }
    return text;
}

int TRV_BinEditDlg::ParseHexText(const char* text, unsigned char* bytes, uint32_t capacity, uint32_t* count)
{
    *count = 0;
    char token[64];
    uint32_t position = 0;
    while (TRV_GetToken1(text, &position, token, sizeof(token))) {
        // The digits are tested by hand since strtoul would also take a two-character token such
        // as "+5". A token past the capacity fails the whole parse; the bytes before a bad token
        // are then already in the buffer, with their count.
        if (strlen(token) != 2 || !IsHexDigit(token[0]) || !IsHexDigit(token[1]) || *count >= capacity)
            return 0;
        bytes[(*count)++] = static_cast<unsigned char>(strtoul(token, nullptr, 16));
    }
    return 1;
}

int TRV_BinEditDlg::SetHexData(const unsigned char* bytes, uint32_t count)
{
    const QString text = HexText(bytes, count);
    m_Current->setText(text);
    m_New->setText(text);
    return 1;
}

int TRV_BinEditDlg::GetHexData(unsigned char* bytes, uint32_t capacity, uint32_t* count) const
{
    return ParseHexText(m_New->text().toUtf8().constData(), bytes, capacity, count);
}

void TRV_BinEditDlg::Accept()
{
    if (m_New->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, enter a series of HEX data bytes to save to the file.");
        return;
    }
    // Equal text length keeps the edit from growing: 8 characters hold three bytes at most, as a
    // fourth needs 11. Extra blanks can still give fewer bytes.
    if (m_New->text().length() != m_Current->text().length()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The entered HEX data should be of the same length.");
        return;
    }
    // The parse is a test here and its bytes are dropped. An entry of 1024 characters holds 341
    // bytes at most, so the buffer cannot run full.
    unsigned char bytes[1024];
    uint32_t count = 0;
    if (!GetHexData(bytes, sizeof(bytes), &count)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error",
                               "One or more of the specified HEX data bytes is invalid.");
        return;
    }
    accept();
}
