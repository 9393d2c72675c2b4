/*
 * Shows one page of a file as offsets, HEX bytes and text, and replaces selected bytes. OpenFile
 * must succeed first: it sets the path, the size and m_LastRow, which the other methods rely on.
 * Moves change m_TopRow and then UpdateDisplay reads that page from the file again, so no file
 * data is kept between calls. An edit turns the selection's character positions back into a file
 * offset, so the layout UpdateDisplay builds and the arithmetic in EditHexData and EditTextData
 * must change together. A search leaves the found row in m_Highlighted for UpdateDisplay to mark.
 */
#include "filetools/TRV_BinEditor.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "filetools/TRV_BinDisplay.h"
#include "filetools/TRV_BinEditDlg.h"
#include "filetools/TRV_BinSearchDlg.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_PatchFile.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_BinSearcher.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kPageBytes = TRV_BIN_ROW_BYTES * TRV_BIN_PAGE_ROWS;

// No wrapping keeps a row on one line, level with the same row in the other panes. The scroll bars
// are off because a pane holds a single page; moving on means loading another page, not scrolling.
TRV_BinDisplay* NewPane(QWidget* parent, TRV_BinEditor* editor, const char* style)
{
    auto* pane = new TRV_BinDisplay(parent, editor);
    pane->setReadOnly(true);
    pane->setLineWrapMode(QTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font("courier", 9);
    font.setStyleHint(QFont::Monospace);
    pane->setFont(font);
    pane->setStyleSheet(style);
    return pane;
}

TRV_ToolButton* NavButton(QWidget* parent, const char* icon, const char* tip, int height)
{
    auto* button = new TRV_ToolButton(parent, 24);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    button->setFixedHeight(height);
    return button;
}

}  // namespace

TRV_BinEditor::TRV_BinEditor(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    setModal(true);
    setWindowTitle("HEX Editor");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Layout->addWidget(m_Status);
    m_Frame = new QFrame(this);
    m_Frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* row = new QHBoxLayout(m_Frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_PosPane = NewPane(m_Frame, this, "QTextEdit { border: 1px solid #f0f0f0; background: #f0f0f0; padding-left: 8px; }");
    m_HexPane = NewPane(m_Frame, this,
                        "QTextEdit { border: 0px solid #c0c0c0; background: #ffffff; padding-left: 14px; "
                        "padding-right: 14px; }");
    // The panes are as wide as this system's fixed font needs for a row (the
    // original widths fit a smaller font): 47 HEX characters, 16 text ones.
    const QFontMetricsF metrics(m_HexPane->font());
    // The average over ten digits, rounded up by adding 0.99 before the cast: 7.2 pixels become 8,
    // while exactly 7 stay 7.
    const int digit = static_cast<int>(metrics.horizontalAdvance(QString(10, '0')) / 10 + 0.99);
    // 47 is 16 bytes of two digits with 15 blanks between them; 28 is the left and right padding
    // of 14 from the style above, and 20 is spare room.
    const int hexWidth = static_cast<int>(metrics.horizontalAdvance(QString(47, '0'))) + 28 + 20;
    m_HexPane->setFixedWidth(std::max(362, hexWidth));
    m_TextPane = NewPane(m_Frame, this,
                         "QTextEdit { border: 1px solid #f0f0f0; background: #f0f0f0; padding-left: 10px; }");
    m_TextPane->setFixedWidth(std::max(142, static_cast<int>(metrics.horizontalAdvance(QString(16, 'W'))) + 10 + 20));
    m_PosPane->setMinimumWidth(digit * 9 + 10);
    row->addWidget(m_PosPane, 1);
    row->addWidget(m_HexPane);
    row->addWidget(m_TextPane);
    auto* nav = new QVBoxLayout;
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    // Indexes: 0 Row Up, 1 Row Down, 2 Page Up, 3 Page Down, 4 Go To Start, 5 Go To End.
    m_Nav[4] = NavButton(m_Frame, ":/images/move_to_start_16px.png", "Go To Start", 24);
    m_Nav[2] = NavButton(m_Frame, ":/images/move_up2_16px.png", "Page Up", 48);
    m_Nav[0] = NavButton(m_Frame, ":/images/move_up_16px.png", "Row Up", 24);
    m_SetPos = NavButton(m_Frame, ":/images/seek_16px.png", "Set File Position", 24);
    m_Nav[1] = NavButton(m_Frame, ":/images/move_down_16px.png", "Row Down", 24);
    m_Nav[3] = NavButton(m_Frame, ":/images/move_down2_16px.png", "Page Down", 48);
    m_Nav[5] = NavButton(m_Frame, ":/images/move_to_end_16px.png", "Go To End", 24);
    // Held down, a page button repeats at 100 ms and a row button at 50 ms. Go To Start and Go To
    // End do not repeat, as a second jump would change nothing.
    for (int i : {2, 3}) {
        m_Nav[i]->setAutoRepeat(true);
        m_Nav[i]->setAutoRepeatInterval(100);
    }
    for (int i : {0, 1}) {
        m_Nav[i]->setAutoRepeat(true);
        m_Nav[i]->setAutoRepeatInterval(50);
    }
    nav->addWidget(m_Nav[4]);
    nav->addWidget(m_Nav[2]);
    nav->addWidget(m_Nav[0]);
    nav->addStretch(1);
    nav->addWidget(m_SetPos);
    nav->addStretch(1);
    nav->addWidget(m_Nav[1]);
    nav->addWidget(m_Nav[3]);
    nav->addWidget(m_Nav[5]);
    row->addLayout(nav);
    m_Layout->addWidget(m_Frame, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_BottomLayout = new QHBoxLayout;
    m_Search = new TRV_ToolButton(this, "Search", 70);
    m_Search->SetSmallIcon(":/images/search_files_16px.png");
    m_GoTo = new TRV_ToolButton(this, "Go To", 68);
    m_GoTo->SetSmallIcon(":/images/seek_16px.png");
    m_Edit = new TRV_ToolButton(this, "Edit", 60);
    m_Edit->SetSmallIcon(":/images/file_attr_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    m_SizeLabel = new QLabel(this);
    m_PosLabel = new QLabel(this);
    for (QLabel* label : {m_SizeLabel, m_PosLabel}) {
        label->setFixedHeight(22);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(6);
    }
    m_BottomLayout->addWidget(m_Search);
    m_BottomLayout->addWidget(m_GoTo);
    m_BottomLayout->addWidget(m_Edit);
    m_BottomLayout->addSpacing(10);
    m_BottomLayout->addWidget(m_SizeLabel, 1);
    m_BottomLayout->addWidget(m_PosLabel, 1);
    m_BottomLayout->addSpacing(10);
    m_BottomLayout->addWidget(m_Close);
    m_Layout->addLayout(m_BottomLayout);

    connect(m_Nav[4], &QToolButton::clicked, this, &TRV_BinEditor::MoveToStart);
    connect(m_Nav[5], &QToolButton::clicked, this, &TRV_BinEditor::MoveToEnd);
    connect(m_Nav[0], &QToolButton::clicked, this, &TRV_BinEditor::MoveRowUp);
    connect(m_Nav[1], &QToolButton::clicked, this, &TRV_BinEditor::MoveRowDown);
    connect(m_Nav[2], &QToolButton::clicked, this, &TRV_BinEditor::MovePageUp);
    connect(m_Nav[3], &QToolButton::clicked, this, &TRV_BinEditor::MovePageDown);
    connect(m_SetPos, &QToolButton::clicked, this, &TRV_BinEditor::SetPosition);
    connect(m_GoTo, &QToolButton::clicked, this, &TRV_BinEditor::SetPosition);
    connect(m_Search, &QToolButton::clicked, this, &TRV_BinEditor::DoSearch);
    connect(m_Edit, &QToolButton::clicked, this, &TRV_BinEditor::DoEdit);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_PosPane, &QTextEdit::selectionChanged, this, &TRV_BinEditor::PosSelectionChanged);
    connect(m_HexPane, &QTextEdit::selectionChanged, this, &TRV_BinEditor::HexSelectionChanged);
    connect(m_TextPane, &QTextEdit::selectionChanged, this, &TRV_BinEditor::TextSelectionChanged);
    m_BaseWidth = std::max(634, m_HexPane->width() + m_TextPane->width() + digit * 9 + 10 + 24 + 30);
    setFixedSize(m_BaseWidth, 336);
    m_Close->setFocus();
}

TRV_BinEditor::~TRV_BinEditor() = default;

int TRV_BinEditor::OpenFile(const char* path)
{
    // Reset before anything can fail: with a size of 0, ReadData refuses any position, so a file
    // that cannot be opened leaves nothing to read.
    m_TopRow = m_LastRow = m_FileSize = 0;
    m_Path.clear();
    uint64_t size = 0;
    uint32_t error = 0;
    TRV_File file;
    if (!path || !file.Open(path, TRV_FILE_OPEN_READ, &error) || !file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BinEditor::OpenFile: cannot get file size (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path ? path : "");
        return 0;
    }
    file.Close();
    // An empty file is refused because later code counts on a last byte: m_FileSize - 1 would wrap
    // to a huge number.
    if (size == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The selected file is empty.");
        return 0;
    }
    m_FileSize = size;
    // From 4 GiB on, an offset may need more than eight HEX digits, so positions get a second
    // group of eight. The 62 extra pixels go to the position pane, since the other two panes have
    // fixed widths.
    if (size > 0xFFFFFFFFull) {
        m_WidePositions = 1;
        setFixedSize(m_BaseWidth + 62, 336);
    }
    char text[64];
    TRV_FormatSize(size, text, sizeof(text));
    m_SizeLabel->setText(QString("File Size: %1").arg(QString::fromUtf8(text)));
    // The top row of the last page, counting a partly filled row as a row. With 16 bytes to a row,
    // 100008 bytes make 6250 full rows and one of 8 bytes, so the result is 6251 less the rows of
    // a page. A file of one page or less keeps m_LastRow at 0, which means no movement.
    if (size > kPageBytes)
        m_LastRow = size / TRV_BIN_ROW_BYTES - TRV_BIN_PAGE_ROWS + (size % TRV_BIN_ROW_BYTES ? 1 : 0);
    m_Path = path;
    UpdateControls();
    if (!UpdateDisplay())
        return 0;
    char name[260];
    TRV_BuildShortName(TRV_GetFileName(path), 60, name, sizeof(name));
    m_Status->SetStatusString(3, name);
    m_HexPane->setFocus();
    return 1;
}

int TRV_BinEditor::IsHexCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') ? 1 : 0;
}

int TRV_BinEditor::IsRowSelected(uint64_t row) const
{
    for (auto* node = m_Highlighted.GetHead(); node; node = node->m_Next) {
        if (node->m_Item == row)
            return 1;
    }
    return 0;
}

// Opens the file anew for each call and reads no further than the known file size: at 992 in a
// 1000 byte file, 8 bytes, even if length is larger. A result of 1 means that no error came up,
// not that length bytes arrived, so a caller that needs them all must look at count.
int TRV_BinEditor::ReadData(uint64_t position, unsigned char* buffer, uint32_t length, uint32_t* count)
{
    *count = 0;
    if (position >= m_FileSize) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BinEditor::UpdateDisplay: internal error");
        return 0;
    }
    const uint64_t end = position + length < m_FileSize ? position + length : m_FileSize;
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(m_Path.c_str(), TRV_FILE_OPEN_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open file - %s", m_Path.c_str());
        return 0;
    }
    if (!file.Seek(position, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set file position - %llu", static_cast<unsigned long long>(position));
        return 0;
    }
    uint32_t want = static_cast<uint32_t>(end - position);
    // A read may bring less than asked for, so it is repeated. Reading nothing means the file has
    // become shorter since OpenFile; the loop then ends with the smaller count and no error.
    while (*count < want) {
        uint32_t got = 0;
        if (!file.Read(buffer + *count, want - *count, &got, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read file - %s", m_Path.c_str());
            return 0;
        }
        if (got == 0)
            break;
        *count += got;
    }
    return 1;
}

// The count is the full length or 0, with nothing in between. m_FileSize is not updated here, so
// callers must keep the write inside the existing file.
int TRV_BinEditor::WriteData(uint64_t position, const unsigned char* bytes, uint32_t length, uint32_t* count)
{
    // The whole file is replaced by a patched copy: a failure (disk full,
    // no permission) leaves the old file as it was.
    *count = 0;
    uint32_t error = 0;
    if (!TRV_PatchFile(m_Path.c_str(), position, bytes, length, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot write file - %s", m_Path.c_str());
        return 0;
    }
    *count = length;
    return 1;
}

int TRV_BinEditor::UpdateDisplay()
{
    unsigned char data[kPageBytes];
    uint32_t count = 0;
    if (!ReadData(m_TopRow * TRV_BIN_ROW_BYTES, data, kPageBytes, &count))
        return 0;
    const uint32_t rows = count / TRV_BIN_ROW_BYTES + (count % TRV_BIN_ROW_BYTES ? 1 : 0);
    QString positions, hex, text;
    for (uint32_t i = 0; i < rows; ++i) {
        const uint64_t offset = (m_TopRow + i) * TRV_BIN_ROW_BYTES;
        char line[64];
        // The high and low halves are printed apart: offset 0x123456780 gives "00000001 23456780".
        if (m_WidePositions)
            snprintf(line, sizeof(line), "%.8X %.8X", static_cast<uint32_t>(offset >> 32),
                     static_cast<uint32_t>(offset & 0xFFFFFFFFu));
        else
            snprintf(line, sizeof(line), "%.8X", static_cast<uint32_t>(offset & 0xFFFFFFFFu));
        // The break goes before a row and not after it, so no empty row follows the last. With a
        // full row of 47 HEX characters it makes 48, or three per byte throughout, and with the 16
        // text characters 17; both edit methods compute with these numbers.
        if (i)
            positions += '\n', hex += '\n', text += '\n';
        positions += line;
        const uint32_t first = i * TRV_BIN_ROW_BYTES;
        const uint32_t last = first + TRV_BIN_ROW_BYTES < count ? first + TRV_BIN_ROW_BYTES : count;
        hex += TRV_BinEditDlg::HexText(data + first, last - first);
        // One character per byte keeps the columns in step. A dot can stand for many byte values,
        // which is why EditTextData reads the file and not this pane.
        for (uint32_t b = first; b < last; ++b)
            text += (data[b] >= 0x20 && data[b] <= 0x7E) ? QChar(data[b]) : QChar('.');
    }
    for (TRV_BinDisplay* pane : {m_PosPane, m_HexPane, m_TextPane})
        pane->clear();
    m_PosPane->setPlainText(positions);
    m_HexPane->setPlainText(hex);
    m_TextPane->setPlainText(text);
    QList<QTextEdit::ExtraSelection> marks;
    // Block i of the HEX pane is row m_TopRow + i, because the text has one line per row. The
    // cursor selects nothing; FullWidthSelection makes the colour cover the line. Setting the list
    // replaces the former marks, also when it is empty.
    QTextBlock block = m_HexPane->document()->firstBlock();
    for (uint32_t i = 0; i < rows && block.isValid(); ++i, block = block.next()) {
        if (!IsRowSelected(m_TopRow + i))
            continue;
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor("#FFFFC0"));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
    }
    m_HexPane->setExtraSelections(marks);
    const uint64_t top = m_TopRow * TRV_BIN_ROW_BYTES;
    if (m_UserConfig && m_UserConfig->GetBinEditorPositionMode() == 1)
        m_PosLabel->setText(QString("Position: %1").arg(QString::number(top, 16).toUpper()));
    else
        m_PosLabel->setText(QString("Position: %1").arg(top));
    return 1;
}

int TRV_BinEditor::UpdateControls()
{
    // A file that fits one page has m_TopRow and m_LastRow both 0, so both tests hold and all six
    // buttons are disabled.
    const bool atTop = m_TopRow == 0;
    const bool atEnd = m_TopRow == m_LastRow;
    // Even indexes move towards the start, odd ones towards the end.
    for (int i : {0, 2, 4})
        m_Nav[i]->setEnabled(!atTop);
    for (int i : {1, 3, 5})
        m_Nav[i]->setEnabled(!atEnd);
    return 1;
}

// Takes the row unchecked, so a caller must keep it between 0 and m_LastRow; a row past the end of
// the file would make ReadData fail.
void TRV_BinEditor::MoveTo(uint64_t row)
{
    m_TopRow = row;
    UpdateControls();
    UpdateDisplay();
}

void TRV_BinEditor::MoveToStart()
{
    MoveTo(0);
}

void TRV_BinEditor::MoveToEnd()
{
    MoveTo(m_LastRow);
}

void TRV_BinEditor::MoveRowUp()
{
    // The keys call these slots directly, even while the button is disabled, so the limit is
    // tested again here. Without it, 0 - 1 would wrap to a huge unsigned row.
    if (m_TopRow != 0)
        MoveTo(m_TopRow - 1);
}

void TRV_BinEditor::MoveRowDown()
{
    if (m_TopRow != m_LastRow)
        MoveTo(m_TopRow + 1);
}

void TRV_BinEditor::MovePageUp()
{
    if (m_TopRow != 0)
        MoveTo(m_TopRow > 12 ? m_TopRow - TRV_BIN_PAGE_ROWS : 0);
}

void TRV_BinEditor::MovePageDown()
{
    // A step that would pass m_LastRow ends on it, so the last page is shown full.
    if (m_TopRow != m_LastRow)
        MoveTo(m_TopRow + TRV_BIN_PAGE_ROWS < m_LastRow ? m_TopRow + TRV_BIN_PAGE_ROWS : m_LastRow);
}

void TRV_BinEditor::SetPosition()
{
    TRV_EntryDlg dialog(this, "Enter File Position", 0);
    dialog.AddEntry("Go To Position (Decimal):", "", 130);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted)
        return;
    char text[260] = {};
    dialog.GetData(0, text, sizeof(text));
    uint64_t position = TRV_AtoUint64(text);
    if (position > m_FileSize - 1) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The entered file position is outside of the file.\nThe position is set to the end "
                               "of the file.");
        position = m_FileSize - 1;
    }
    // Position 1000 lies in row 62, which starts at 992, so the byte is in the top row but need
    // not be its first. Near the end m_LastRow goes on top instead and the byte is found lower on
    // the page.
    const uint64_t row = position / TRV_BIN_ROW_BYTES;
    MoveTo(row < m_LastRow ? row : m_LastRow);
}

// The panes ask here before QTextEdit sees a key, and the dialog asks for keys that reach it. A
// handled key gives 1 even when the page is already at its limit, so the pane does not move its
// own cursor instead. Modifiers are not looked at: Shift+Down moves a row as Down does.
int TRV_BinEditor::KeyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
        MoveToStart();
        return 1;
    case Qt::Key_End:
        MoveToEnd();
        return 1;
    case Qt::Key_Up:
        MoveRowUp();
        return 1;
    case Qt::Key_Down:
        MoveRowDown();
        return 1;
    case Qt::Key_PageUp:
        MovePageUp();
        return 1;
    case Qt::Key_PageDown:
        MovePageDown();
        return 1;
    default:
        return 0;
    }
}

void TRV_BinEditor::keyPressEvent(QKeyEvent* event)
{
    if (!KeyPressEvent(event))
        QDialog::keyPressEvent(event);
}

void TRV_BinEditor::ClearOtherSelections(TRV_BinDisplay* keep)
{
    for (TRV_BinDisplay* pane : {m_PosPane, m_HexPane, m_TextPane}) {
        if (pane == keep)
            continue;
        // textCursor() returns a copy, so the cleared cursor has to be set back on the pane to
        // take effect.
        QTextCursor cursor = pane->textCursor();
        if (cursor.hasSelection()) {
            cursor.clearSelection();
            pane->setTextCursor(cursor);
        }
    }
}

void TRV_BinEditor::PosSelectionChanged()
{
    ClearOtherSelections(m_PosPane);
}

void TRV_BinEditor::HexSelectionChanged()
{
    ClearOtherSelections(m_HexPane);
}

void TRV_BinEditor::TextSelectionChanged()
{
    ClearOtherSelections(m_TextPane);
}

void TRV_BinEditor::DoEdit()
{
    if (m_HexPane->textCursor().hasSelection())
        EditHexData();
    else if (m_TextPane->textCursor().hasSelection())
        EditTextData();
    else
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more bytes to edit.");
}

int TRV_BinEditor::ConfirmWrite()
{
    return TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                                  "Are you sure you would like to save the changed file?\nThere will be no way to "
                                  "undo changes you have made.",
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The buffer must hold kPageBytes, since that is the capacity passed on.
int TRV_BinEditor::ExtractHexData(const char* text, unsigned char* bytes, uint32_t* count)
{
    return TRV_BinEditDlg::ParseHexText(text, bytes, kPageBytes, count);
}

int TRV_BinEditor::EditHexData()
{
    const QTextCursor cursor = m_HexPane->textCursor();
    QByteArray selected = cursor.selectedText().toLatin1();
    // Row breaks become blanks so that the bytes on either side stay separate: without this, "FF"
    // at the end of a row and "00" on the next would be one five-character token and be refused.
    for (char& c : selected) {
        if (c == '\n' || c == '\r' || c == '?' || static_cast<unsigned char>(c) > 0x7F)
            c = ' ';
    }
    // QTextCursor gives paragraph breaks as U+2029, which toLatin1 makes "?".
    unsigned char bytes[kPageBytes];
    uint32_t count = 0;
    if (!ExtractHexData(selected.constData(), bytes, &count) || count == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The selection is invalid and cannot be edited.\nPlease, select one or more bytes of "
                               "data to edit.");
        return 0;
    }
    // Byte k of the page starts at character 3k. Adding 1 lets a selection that begins on the
    // blank or break before a byte count for that byte: 47 and 48 both give 16, the first byte of
    // the second row.
    const uint64_t position = m_TopRow * TRV_BIN_ROW_BYTES + static_cast<uint64_t>((cursor.selectionStart() + 1) / 3);
    TRV_BinEditDlg dialog(this);
    dialog.SetHexData(bytes, count);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    unsigned char fresh[kPageBytes];
    uint32_t freshCount = 0;
    // The dialog has checked the text already; blanks alone parse as no bytes, and then there is
    // nothing to write.
    if (!dialog.GetHexData(fresh, sizeof(fresh), &freshCount) || freshCount == 0)
        return 0;
    // A declined confirmation returns 1 with the file unchanged, a cancelled dialog 0. DoEdit uses
    // neither.
    if (!ConfirmWrite())
        return 1;
    uint32_t written = 0;
    return WriteData(position, fresh, freshCount, &written) ? UpdateDisplay() : 0;
}

int TRV_BinEditor::EditTextData()
{
    const QTextCursor cursor = m_TextPane->textCursor();
    const int n = static_cast<int>(cursor.selectedText().length());
    const int a = cursor.selectionStart();
    const int b = cursor.selectionEnd();
    if (n == 0)
        return 0;
    // A row is 16 characters and a break, so a / 17 is the number of breaks before the selection:
    // counted from 0, character 20 is byte 19 of the page.
    const uint64_t position = m_TopRow * TRV_BIN_ROW_BYTES + static_cast<uint64_t>(a - a / 17);
    // Breaks inside the selection are taken off: from 14 to 20 there are 6 characters, one of them
    // a break, which leaves 5 bytes.
    const uint32_t length = static_cast<uint32_t>(n + a / 17 - b / 17);
    std::vector<unsigned char> bytes(length);
    uint32_t count = 0;
    if (!ReadData(position, bytes.data(), length, &count))
        return 0;
    if (count < length) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BinEditor::EditTextData: internal error");
        return 0;
    }
    // The same range as in UpdateDisplay: a byte drawn as a dot in place of its own value stops
    // the edit, while a real dot passes.
    for (unsigned char byte : bytes) {
        if (byte < 0x20 || byte > 0x7E) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   "The selected text contains one or more binary data bytes.\nPlease, select text "
                                   "characters only or use the HEX display\nto edit the binary data in the HEX mode.");
            return 0;
        }
    }
    TRV_EntryDlg dialog(this, "Edit Text", 0);
    dialog.AddEntry("Enter New Text:", std::string(bytes.begin(), bytes.end()).c_str(), 130);
    dialog.SetGeometry();
    char entered[260] = {};
    // Shown again after a refusal until the length matches or the user cancels. Equal length keeps
    // the bytes after the selection at their offsets.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        dialog.GetData(0, entered, sizeof(entered));
        if (!entered[0]) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   "Please, enter the same number of characters as selected.");
            continue;
        }
        if (strlen(entered) != length) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   "The entered text contains a different number of characters.\nPlease, enter the "
                                   "same number of characters as selected.");
            continue;
        }
        break;
    }
    if (!ConfirmWrite())
        return 1;
    uint32_t written = 0;
    return WriteData(position, reinterpret_cast<const unsigned char*>(entered), length, &written) ? UpdateDisplay()
                                                                                                  : 0;
}

void TRV_BinEditor::DoSearch()
{
    TRV_BinSearchDlg dialog(this);
    dialog.SetSearchData(m_TopRow * TRV_BIN_ROW_BYTES, m_FileSize, m_LastKind, m_LastPattern.c_str());
    if (dialog.exec() != QDialog::Accepted)
        return;
    uint64_t start = 0, stop = 0;
    dialog.GetSearchData(&start, &stop, &m_LastKind, &m_LastPattern);
    // Declared before the progress dialog, which is given a pointer to it: locals are destroyed in
    // reverse order, so the searcher outlives the dialog.
    auto searcher = std::make_unique<TRV_BinSearcher>();
    if (!searcher->SearchPattern(m_Path.c_str(), m_FileSize, start, stop, m_LastKind, m_LastPattern.c_str()))
        return;
    // Emptied once the search is set up, so a refused pattern keeps the former mark.
    m_Highlighted.Clear();
    TRV_ProgressDlg progress(this, searcher.get(), 1, 1);
    if (!progress.StartProcess())
        return;
    if (progress.exec() != QDialog::Accepted || searcher->GetProcessStatus() != 1)
        return;
    if (searcher->IsPatternFound()) {
        // The row with the first byte of the match is marked; a match that runs into the next row
        // marks no more than this one. On the last page the row may be below the top.
        const uint64_t row = searcher->GetPatternPosition() / TRV_BIN_ROW_BYTES;
        m_Highlighted.AddItemToTail(row);
        m_TopRow = row < m_LastRow ? row : m_LastRow;
        UpdateControls();
        UpdateDisplay();
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The specified search pattern not found.");
    // Redrawn because the list was emptied above: the former mark has to go from the pane.
    UpdateDisplay();
}
