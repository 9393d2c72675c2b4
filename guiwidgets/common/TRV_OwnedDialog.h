// TRV_OwnedDialog: a dialog a window runs modally, made on the heap as the
// window's child. Code may close (delete) the window while the dialog runs
// (a disconnect, a server restart that closes result windows): the dialog
// then goes with the window, Exec says so, and the caller returns at once,
// touching nothing of the window. A dialog on the stack would be deleted
// twice there.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <utility>

template <class Dialog>
class TRV_OwnedDialog {
public:
    template <class... Args>
    explicit TRV_OwnedDialog(QWidget* window, Args&&... args)
        : m_Window(window), m_HasWindow(window != nullptr), m_Dialog(new Dialog(window, std::forward<Args>(args)...))
    {
    }
    ~TRV_OwnedDialog() { delete m_Dialog.data(); }
    TRV_OwnedDialog(const TRV_OwnedDialog&) = delete;
    TRV_OwnedDialog& operator=(const TRV_OwnedDialog&) = delete;

    Dialog* operator->() const { return m_Dialog.data(); }
    Dialog& operator*() const { return *m_Dialog; }
    // The dialog's result, or kGone when the window (and with it the
    // dialog) went while it ran.
    static constexpr int kGone = -1;
    int Exec()
    {
        const int result = m_Dialog->exec();
        return Gone() ? kGone : result;
    }
    bool Gone() const { return (m_HasWindow && !m_Window) || !m_Dialog; }

private:
    QPointer<QWidget> m_Window;
    bool m_HasWindow;
    QPointer<Dialog> m_Dialog;
};
