/*
 * Remembers dialog sizes by key in one map shared by the whole process. Keep restores a size and
 * attaches a filter object that writes the size back when the dialog hides.
 */
#include "common/TRV_DialogSize.h"

#include <QEvent>
#include <QWidget>

#include <map>
#include <string>

namespace {

std::map<std::string, QSize>& KeptSizes()
{
    static std::map<std::string, QSize> sizes;
    return sizes;
}

}  // namespace

// The dialog is the parent and so deletes the filter; the key is kept as a pointer and must
// outlive it, as a string literal does.
TRV_DialogSize::TRV_DialogSize(QWidget* dialog, const char* key) : QObject(dialog), m_Key(key) {}

void TRV_DialogSize::Keep(QWidget* dialog, const char* key, QSize size)
{
    const QSize needed = dialog->minimumSizeHint();
    // The default size caps the minimum in each direction: a hint of 700 x 300 with a default of
    // 640 x 400 gives 640 x 300.
    dialog->setMinimumSize(needed.boundedTo(size));
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize kept = Kept(key);
    dialog->resize((kept.isEmpty() ? size : kept).expandedTo(dialog->minimumSize()));
    dialog->installEventFilter(new TRV_DialogSize(dialog, key));
}

QSize TRV_DialogSize::Kept(const char* key)
{
    const auto found = KeptSizes().find(key);
    return found == KeptSizes().end() ? QSize() : found->second;
}

void TRV_DialogSize::Forget()
{
    KeptSizes().clear();
}

bool TRV_DialogSize::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == parent())
        KeptSizes()[m_Key] = static_cast<QWidget*>(watched)->size();
    return QObject::eventFilter(watched, event);
}
