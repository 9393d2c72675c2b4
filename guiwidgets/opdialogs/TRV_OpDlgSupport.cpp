/*
 * Provides the combo boxes, browse button and entry checks that the operation dialogs share.
 * TRV_FillCombo stores a code with each item, TRV_FindComboCode searches for it, and TRV_CodeCombo
 * also remembers a stored code that has no item. The two index helpers serve boxes where the
 * position itself is the value. Names and directories from the user are put into a usable form
 * before they are handed on.
 */
#include "opdialogs/TRV_OpDlgSupport.h"

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QVariant>

#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_EntryDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

int TRV_FillCombo(QComboBox* combo, const TRV_ComboItem* items, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (items[i].Icon)
            combo->addItem(QIcon(items[i].Icon), QString::fromUtf8(items[i].Text), QVariant(items[i].Code));
        else
            combo->addItem(QString::fromUtf8(items[i].Text), QVariant(items[i].Code));
    }
    return 1;
}

QComboBox* TRV_NewInputsModeBox(QWidget* parent, const TRV_HbkConfig* config)
{
    static constexpr TRV_ComboItem kModes[] = {
        {"Process Specified Inputs", nullptr, 0},
        {"Process External Inputs", nullptr, 1},
        {"Read Inputs From Files", nullptr, 3},
    };
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    // A null config counts as no server. Without the second item, mode 3 moves from index 2 to 1,
    // so callers must read the item data.
    for (const TRV_ComboItem& item : kModes)
        if (!(item.Code == 1 && config && config->IsServer()))
            TRV_FillCombo(box, &item, 1);
    return box;
}

int TRV_FindComboCode(const QComboBox* combo, int64_t code)
{
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        // Data that is not a number converts to 0 and would match code 0; ok rules that out.
        if (combo->itemData(i).toLongLong(&ok) == code && ok)
            return i;
    }
    return -1;
}

void TRV_ShowComboIndex(QComboBox* combo, uint32_t index)
{
    // With 3 items, index 2 selects the last and 3 selects none. The comparison is unsigned, so a
    // huge value is ruled out before the cast.
    combo->setCurrentIndex(index < static_cast<uint32_t>(combo->count()) ? static_cast<int>(index) : -1);
}

uint32_t TRV_ReadComboIndex(const QComboBox* combo, uint32_t stored)
{
    return combo->currentIndex() < 0 ? stored : static_cast<uint32_t>(combo->currentIndex());
}

void TRV_CodeCombo::Bind(QComboBox* combo)
{
    m_Combo = combo;
    // The combo as context ends the connection when it is destroyed. The lambda keeps this, so the
    // object must live as long as the combo can signal. Bind must come before Show and Read, which
    // use m_Combo.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this] { m_Unmatched = false; });
}

void TRV_CodeCombo::Show(uint32_t code, int keepCurrent)
{
    int index = TRV_FindComboCode(m_Combo, code);
    if (index >= 0 || !keepCurrent)
        m_Combo->setCurrentIndex(index);
    // Set after setCurrentIndex, whose signal clears the flag through Bind's handler. If item 0 is
    // current and Show(7, 0) finds no item, the index goes to -1, the flag is set last and Read
    // gives 7.
    m_Unmatched = index < 0;
    m_Stored = code;
}

uint32_t TRV_CodeCombo::Read() const
{
    if (m_Unmatched)
        return m_Stored;
    if (m_Combo->currentIndex() < 0)
        return 0;
    return m_Combo->currentData().toUInt();
}

TRV_ToolButton* TRV_NewBrowseButton(QWidget* parent, const char* icon, int styled)
{
    auto* button = new TRV_ToolButton(parent, icon ? "" : "...", 60);
    if (icon)
        button->SetSmallIcon(icon);
    button->setFixedSize(24, 24);
    if (styled)
        button->setStyleSheet(TRV_GUI_BROWSE_BUTTON_STYLE);
    return button;
}

int TRV_BrowseDirectoryInto(QWidget* parent, const char* title, QLineEdit* edit)
{
    QString chosen =
        TRV_GuiPrompt::Current()->GetExistingDirectory(parent, QString::fromUtf8(title), TRV_GuiDefaultDirectory());
    // An empty path means nothing was chosen; the edit keeps its text.
    if (chosen.isEmpty())
        return 0;
    char normalised[4096];
    // If normalising fails, the path is entered as chosen.
    edit->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normalised, sizeof(normalised), 1)
                      ? QString::fromUtf8(normalised)
                      : chosen);
    return 1;
}

int TRV_CopyEditText(const QLineEdit* edit, char* buffer, uint32_t capacity)
{
    return TRV_GuiCopyUtf8(edit->text(), buffer, capacity);
}

int TRV_MakeSafeFileName(char* name)
{
    for (char* c = name; *c; ++c) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, pass
        // as control characters and be replaced. "a:b?" becomes "a_b_".
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f || strchr("<>:\"/\\|?*", *c))
            *c = '_';
    }
    return TRV_ValidateSafeFileName(name);
}

int TRV_AskSafeName(QWidget* parent, const char* title, const char* label, const char* initial,
                    const char* emptyMessage, char* name)
{
    TRV_EntryDlg dialog(parent, title, 0);
    dialog.AddEntry(label, initial ? initial : "", 260);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // Emptied first, so that an entry GetData does not deliver is treated like an empty one.
    name[0] = '\0';
    dialog.GetData(0, name, TRV_MAX_NAME);
    if (!name[0] || !TRV_MakeSafeFileName(name)) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", emptyMessage);
        return 0;
    }
    return 1;
}

void TRV_Inform(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", text);
}

bool TRV_IsMailAddress(const QString& text)
{
    static const QRegularExpression address("^[^\\s@<>,;\"]+@[^\\s@<>,;\"]+\\.[^\\s@<>,;\"]+$");
    return address.match(text).hasMatch();
}
