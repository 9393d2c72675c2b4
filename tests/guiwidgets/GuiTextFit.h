// Test helper: the texts a shown window cuts. Each visible label, button,
// check box, closed combo box, list cell and list header caption is
// measured in its own font against the room its widget gives it at the
// window's present size; what does not fit is named with what it needs and
// has ("QLabel 'Server Control Port:' 142 > 120"). Word-wrapped and
// rich-text labels wrap rather than cut and are left out, as are the cells
// of a list's last column when it takes the rest of the list's width (its
// header caption is measured).
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QIcon>
#include <QStyleOptionHeader>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <vector>

namespace text_fit {

inline std::string Cut(const char* kind, const QString& text, int needed, int room)
{
    return std::string(kind) + " '" + text.toStdString() + "' " + std::to_string(needed) + " > " +
           std::to_string(room);
}

// The widest line of a plain text in the font.
inline int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove('&')));
    return widest;
}

inline bool Shown(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->width() > 0;
}

inline void Labels(QWidget* window, std::vector<std::string>* cut)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!Shown(label, window) || label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            continue;
        const int needed = TextWidth(label->fontMetrics(), label->text());
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        if (needed > room)
            cut->push_back(Cut("QLabel", label->text(), needed, room));
    }
}

inline void Buttons(QWidget* window, std::vector<std::string>* cut)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!Shown(button, window) || button->text().isEmpty())
            continue;
        // A tool button's caption: inside the frame, beside the icon and its
        // 4-pixel gap (where the style elides it).
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            const bool beside = tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull();
            const int needed = TextWidth(tool->fontMetrics(), tool->text());
            const int room = tool->width() - 2 * frame - (beside ? tool->iconSize().width() + 4 : 0);
            if (needed > room)
                cut->push_back(Cut("QToolButton", tool->text(), needed, room));
            continue;
        }
        // Check boxes and radio buttons: the style's size for the mark and
        // the text.
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            const int needed = button->sizeHint().width();
            if (needed > button->width())
                cut->push_back(Cut(button->metaObject()->className(), button->text(), needed, button->width()));
            continue;
        }
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            const int needed = TextWidth(push->fontMetrics(), push->text()) + icon;
            const int room = push->width() - 2 * margin;
            if (needed > room)
                cut->push_back(Cut("QPushButton", push->text(), needed, room));
        }
    }
}

// The entry a closed combo box shows.
inline void Combos(QWidget* window, std::vector<std::string>* cut)
{
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (!Shown(box, window) || box->isEditable() || box->currentIndex() < 0)
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.iconSize = box->iconSize();
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const int icon = box->itemIcon(box->currentIndex()).isNull() ? 0 : box->iconSize().width() + 4;
        const int room = field.width() - icon - 2;
        const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
        if (needed > room)
            cut->push_back(Cut("QComboBox", box->currentText(), needed, room));
    }
}

// The rows the cell check looks at in a list: enough for every kind of row
// the tests fill in, few enough to stay quick on a large result list.
constexpr int kMaxCheckedRows = 500;

// Cells of the lists' columns but a last one that stretches to the list's
// width (its texts run on or scroll). A path elided on purpose keeps its
// whole text in the tooltip and is left out. Top-level rows only: a child's
// first cell moves with its depth.
inline void Cells(QWidget* window, std::vector<std::string>* cut)
{
    for (QTreeView* view : window->findChildren<QTreeView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!Shown(view, window) || !model)
            continue;
        const QModelIndex root = view->rootIndex();
        const int columns = model->columnCount(root) - (view->header()->stretchLastSection() ? 1 : 0);
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int iconWidth = view->iconSize().isValid() ? view->iconSize().width() : 16;
        const int rows = std::min(model->rowCount(root), kMaxCheckedRows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, root);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (view->isColumnHidden(column) || text.isEmpty() || index.data(Qt::ToolTipRole).toString() == text)
                    continue;
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
                const QVariant decoration = index.data(Qt::DecorationRole);
                const int icon = decoration.isValid() && !decoration.value<QIcon>().isNull() ? iconWidth + 4 : 0;
                const int needed = TextWidth(metrics, text) + 2 * margin + icon;
                if (needed > view->columnWidth(column))
                    cut->push_back(Cut("cell", text, needed, view->columnWidth(column)));
            }
        }
    }
}

// The section captions of the lists' headers, each against the label room
// the style leaves in its section. A list that sorts draws the sort mark in
// whichever section the user clicks, so each of its captions is measured
// beside the mark.
inline void Headers(QWidget* window, std::vector<std::string>* cut)
{
    for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
        const QAbstractItemModel* model = header->model();
        if (!Shown(header, window) || header->isHidden() || header->orientation() != Qt::Horizontal || !model)
            continue;
        const bool sorts = header->isSortIndicatorShown() && header->sectionsClickable();
        for (int section = 0; section < header->count(); ++section) {
            const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header->isSectionHidden(section) || text.isEmpty())
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.state |= QStyle::State_Horizontal;
            option.orientation = Qt::Horizontal;
            option.section = section;
            option.text = text;
            option.rect = QRect(0, 0, header->sectionSize(section), header->height());
            option.sortIndicator = sorts ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QVariant decoration = model->headerData(section, Qt::Horizontal, Qt::DecorationRole);
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
            const int icon = decoration.isValid() && !decoration.value<QIcon>().isNull()
                                 ? header->style()->pixelMetric(QStyle::PM_SmallIconSize, &option, header) + margin
                                 : 0;
            const int needed = TextWidth(header->fontMetrics(), text) + icon;
            if (needed > label.width())
                cut->push_back(Cut("header", text, needed, label.width()));
        }
    }
}

}  // namespace text_fit

// Every text the window cuts at its present size (the list cells and
// header captions too unless left out); none when all fit.
inline std::vector<std::string> CutTexts(QWidget* window, bool cells = true)
{
    std::vector<std::string> cut;
    text_fit::Labels(window, &cut);
    text_fit::Buttons(window, &cut);
    text_fit::Combos(window, &cut);
    if (cells) {
        text_fit::Cells(window, &cut);
        text_fit::Headers(window, &cut);
    }
    return cut;
}
