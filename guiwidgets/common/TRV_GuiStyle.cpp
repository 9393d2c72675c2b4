/*
 * Helpers that give the dialogs' lists, separator lines and small buttons a common look, and fit
 * column widths to their contents. The width functions only measure what is present at the call,
 * so they belong after the rows, fonts and captions are set. TRV_GuiNewSmallButton relies on
 * TRV_IsGuiThemed for its style, and TRV_GuiCopyUtf8 stands apart as a bounded text copy.
 */
#include "common/TRV_GuiStyle.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QTreeWidget>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

#include "controls/TRV_ToolButton.h"

QFrame* TRV_GuiNewLine(QWidget* parent, int height)
{
    QFrame* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(height);
    return line;
}

void TRV_GuiSetupList(QTreeWidget* list, int fixedHeader)
{
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(false);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    if (fixedHeader)
        list->header()->setSectionsMovable(false);
}

void TRV_GuiStretchPathColumns(QTreeView* list, std::initializer_list<int> columns)
{
    // Otherwise the last column would also stretch and take a share of the width meant for the
    // path columns.
    list->header()->setStretchLastSection(false);
    for (int column : columns)
        list->header()->setSectionResizeMode(column, QHeaderView::Stretch);
    // Applies to the whole list; cutting the middle keeps the start of a path and its file name
    // visible.
    list->setTextElideMode(Qt::ElideMiddle);
}

void TRV_GuiFocusFirstEmpty(std::initializer_list<QLineEdit*> fields, QWidget* otherwise)
{
    QLineEdit* previous = nullptr;
    for (QLineEdit* field : fields) {
        // The tab order is chained in pairs: for fields a, b, c it links a to b, then b to c.
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
    for (QLineEdit* field : fields) {
        // Disabled and read-only fields are passed over even when empty, since nothing can be
        // typed there.
        if (field->isEnabled() && !field->isReadOnly() && field->text().isEmpty()) {
            field->setFocus();
            return;
        }
    }
    if (otherwise)
        otherwise->setFocus();
}

int TRV_GuiColumnWidth(const QTreeWidget* list, int width, std::initializer_list<QString> texts)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // Each text needs its own width plus a margin on both sides and 4 pixels: with a margin of 3,
    // a text of 100 needs 110, so a width of 80 grows to 110 and one of 120 stays.
    for (const QString& text : texts)
        width = std::max(width, list->fontMetrics().horizontalAdvance(text) + 2 * margin + 4);
    return width;
}

void TRV_GuiFitColumn(QTreeWidget* list, int column, int minimum, int maximum)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // A list without an icon size of its own is measured with 16 pixels.
    const int iconWidth = list->iconSize().isValid() ? list->iconSize().width() : 16;
    int width = minimum;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        // A row may carry its own font, such as bold, which is wider than the list's.
        const QVariant font = item->data(column, Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list->font());
        const int icon = item->icon(column).isNull() ? 0 : iconWidth + 4;
        width = std::max(width, metrics.horizontalAdvance(item->text(column)) + 2 * margin + icon + 4);
    }
    // The minimum wins when maximum is smaller: 100 and 80 give a column of 100.
    list->setColumnWidth(column, std::min(width, std::max(minimum, maximum)));
}

void TRV_GuiFitHeaderCaptions(QTreeView* list)
{
    QHeaderView* header = list->header();
    for (int section = 0; section < header->count(); ++section) {
        if (header->model()->headerData(section, Qt::Horizontal).toString().isEmpty())
            continue;
        if (header->sectionSizeHint(section) > header->sectionSize(section))
            header->resizeSection(section, header->sectionSizeHint(section));
    }
}

TRV_ToolButton* TRV_GuiNewSmallButton(QWidget* parent, const char* icon, const char* tip, int alwaysPlain)
{
    auto* button = new TRV_ToolButton(parent, 60);
    button->SetSmallIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Fixes minimum and maximum alike, so the button is 24 wide despite the 60 passed above.
    button->setFixedSize(24, 24);
    button->setToolTip(QString::fromUtf8(tip ? tip : ""));
    if (alwaysPlain || !TRV_IsGuiThemed())
        button->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
    return button;
}

int TRV_IsGuiThemed()
{
    // A variable that is set but empty counts as missing; either one with a value is enough for 1.
    return qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP") && qEnvironmentVariableIsEmpty("DESKTOP_SESSION") ? 0
                                                                                                               : 1;
}

int TRV_GuiCopyUtf8(const QString& text, char* buffer, uint32_t capacity)
{
    // Nothing is written in this case, not even a terminator; past it, capacity - 1 cannot wrap.
    if (!buffer || !capacity)
        return 0;
    QByteArray bytes = text.toUtf8();
    uint32_t length = static_cast<uint32_t>(bytes.size());
    int fitted = 1;
    // The byte tested below is the first one dropped. With capacity 4, "abé" has four bytes and is
    // cut to three; the dropped byte continues the "é", so the length falls to 2 and "ab" is
    // stored.
    if (length > capacity - 1) {
        fitted = 0;
        length = capacity - 1;
        // Step back over continuation bytes so that no character is split.
        while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(buffer, bytes.constData(), length);
    buffer[length] = '\0';
    return fitted;
}
