// Test helper: the texts a shown window cuts. Each visible label, button,
// check box, closed combo box and list cell is measured in its own font
// against the room its widget gives it at the window's present size; what
// does not fit is named with what it needs and has ("QLabel 'Server
// Control Port:' 142 > 120"). Word-wrapped and rich-text labels wrap rather
// than cut and are left out, as are cells of columns the user can widen
// past the window (the last column of a list is measured).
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
#include <QTreeWidget>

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

// Cells of the lists' fixed columns (the last column stretches or scrolls).
inline void Cells(QWidget* window, std::vector<std::string>* cut)
{
    for (QTreeWidget* view : window->findChildren<QTreeWidget*>()) {
        if (!Shown(view, window))
            continue;
        const int columns = view->columnCount();
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int iconWidth = view->iconSize().isValid() ? view->iconSize().width() : 16;
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = view->topLevelItem(row);
            for (int column = 0; column + 1 < columns; ++column) {
                // A path elided on purpose keeps its whole text in the tooltip.
                if (view->isColumnHidden(column) || item->text(column).isEmpty() ||
                    item->toolTip(column) == item->text(column))
                    continue;
                const int icon = item->icon(column).isNull() ? 0 : iconWidth + 4;
                const int needed = TextWidth(QFontMetrics(item->font(column)), item->text(column)) + 2 * margin + icon;
                if (needed > view->columnWidth(column))
                    cut->push_back(Cut("cell", item->text(column), needed, view->columnWidth(column)));
            }
        }
    }
}

}  // namespace text_fit

// Every text the window cuts at its present size (the list cells too
// unless left out); none when all fit.
inline std::vector<std::string> CutTexts(QWidget* window, bool cells = true)
{
    std::vector<std::string> cut;
    text_fit::Labels(window, &cut);
    text_fit::Buttons(window, &cut);
    text_fit::Combos(window, &cut);
    if (cells)
        text_fit::Cells(window, &cut);
    return cut;
}
