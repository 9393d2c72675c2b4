/*
 * Captures one key combination and accepts it only if nothing else in the user configuration uses
 * it. The dialog holds the keyboard while it is open, and each key press goes to CaptureKey, which
 * compares the key's text with the current shortcut, the shortcut list, the bookmarks and the user
 * commands in turn. A conflict ends in Refuse, which disables Ok; a free key is kept in m_NewKey
 * and enables it. The configuration itself is only read here.
 */
#include "options/TRV_ShortcutDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

#include <cstring>

#include "common/TRV_GuiStyle.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkBookmark.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkShortcutList.h"
#include "config/TRV_KeyCommand.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kAnotherKey = "Press another key sequence";

// True when the text is not empty and each byte lies between 32 and 126. The unsigned cast makes a
// byte such as 0xC3 count as 195 whether or not char is signed.
bool IsPrintableAscii(const QByteArray& text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            return false;
    }
    return !text.isEmpty();
}

}  // namespace

TRV_ShortcutDlg::TRV_ShortcutDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, const char* description,
                                 const char* currentKey)
    : QDialog(parent), m_UserConfig(userConfig)
{
    TRV_StrnCpy(m_Description, description ? description : "", sizeof(m_Description));
    TRV_StrnCpy(m_CurrentKey, currentKey ? currentKey : "", sizeof(m_CurrentKey));
    setModal(true);
    setWindowTitle(QString("Customize Shortcut: %1").arg(QString::fromUtf8(m_Description)));
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusStringEx(3, "<b>%s - %10s</b>", m_Description, m_CurrentKey[0] ? m_CurrentKey : "Not Set");
    layout->addWidget(m_Status, 1);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* row = new QHBoxLayout;
    m_Hint = new QLabel("Press a custom key sequence", this);
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Ok->setFixedWidth(60);
    m_Ok->setEnabled(false);
    // Neither button takes the focus, so a key such as Space is captured as a shortcut instead of
    // pressing a button.
    m_Ok->setFocusPolicy(Qt::NoFocus);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    m_Cancel->setFixedWidth(60);
    m_Cancel->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_Hint);
    row->addStretch(1);
    row->addWidget(m_Ok);
    row->addWidget(m_Cancel);
    layout->addLayout(row);
    connect(m_Ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(360, 124);
}

TRV_ShortcutDlg::~TRV_ShortcutDlg()
{
    // Ends the grab made in showEvent, so that keys reach the other windows again.
    releaseKeyboard();
}

void TRV_ShortcutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    grabKeyboard();
}

// The base class is not called, so Escape and Enter do not close the dialog but are captured like
// other keys.
void TRV_ShortcutDlg::keyPressEvent(QKeyEvent* event)
{
    CaptureKey(event->key(), event->modifiers());
    event->accept();
}

void TRV_ShortcutDlg::Refuse(const QString& status)
{
    m_Status->SetStatusString(4, status.toUtf8().constData());
    m_Hint->setText(kAnotherKey);
    m_Ok->setEnabled(false);
}

void TRV_ShortcutDlg::CaptureKey(int key, Qt::KeyboardModifiers modifiers)
{
    // This key has a printable name, so the text test below would let it through.
    if (key == Qt::Key_CapsLock)
        return;
    // Without removing the keypad flag, the text would get a "Num+" prefix. Ctrl with the keypad 5
    // thus gives the same "Ctrl+5" as the top row and is compared as the same shortcut.
    const QKeySequence sequence(QKeyCombination(modifiers & ~Qt::KeypadModifier, static_cast<Qt::Key>(key)));
    const QByteArray text = sequence.toString(QKeySequence::NativeText).toUtf8();
    // A press without usable text is ignored: the status, the Ok button and a key accepted earlier
    // stay as they are.
    if (!IsPrintableAscii(text))
        return;
    const QString shown = QString::fromUtf8(text);
    // Comes first so that pressing the command's own key is reported as the current shortcut, not
    // as one taken by a command. An empty current key never matches, since the text is not empty
    // here.
    if (strcmp(text.constData(), m_CurrentKey) == 0) {
        Refuse(QString("<b>%1 - is the current shortcut</b>").arg(shown));
        return;
    }
    if (auto* node = m_UserConfig->GetKeyboardShortcuts()->GetListItem(text.constData())) {
        Refuse(QString("<b>%1</b> - is already used for command:<br><b>%2</b>")
                   .arg(shown, QString::fromUtf8(node->m_Item->GetDescription())));
        return;
    }
    TRV_HbkBookmark* bookmark = nullptr;
    if (m_UserConfig->GetBookmarkByKey(text.constData(), &bookmark) && bookmark) {
        Refuse(QString("<b>%1</b> - is already used for bookmark:<br><b>%2</b>")
                   .arg(shown, QString::fromUtf8(bookmark->GetName())));
        return;
    }
    for (auto* node = m_UserConfig->GetCommandList()->GetHead(); node; node = node->m_Next) {
        const char* shortcut = node->m_Item->GetShortcut();
        // A user command may have no shortcut, so the pointer is tested before the comparison.
        if (shortcut && strcmp(shortcut, text.constData()) == 0) {
            Refuse(QString("<b>%1</b> - is already used for user command:<br><b>%2</b>")
                       .arg(shown, QString::fromUtf8(node->m_Item->GetName())));
            return;
        }
    }
    // Reached only when every test has passed. Another free key pressed later replaces this one,
    // so the last accepted key counts.
    TRV_StrnCpy(m_NewKey, text.constData(), sizeof(m_NewKey));
    m_Status->SetStatusString(1, QString("<b>%1 - is available</b>").arg(shown).toUtf8().constData());
    m_Hint->setText("Press 'Ok' to save shortcut");
    m_Ok->setEnabled(true);
}
