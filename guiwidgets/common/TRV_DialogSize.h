// TRV_DialogSize: lets a dialog with lists be resized and opens it again at
// the size the user left it, for as long as the program runs. Each kind of
// dialog has a key of its own; the first opening uses the dialog's default
// size (grown to what its layout needs). GUI thread only.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

class TRV_DialogSize : public QObject {
    Q_OBJECT

public:
    // Makes the dialog resizable down to what its layout needs, sizes it at
    // the size last kept under the key (or the default) and keeps its size
    // under the key whenever it is hidden.
    static void Keep(QWidget* dialog, const char* key, QSize size);
    // The size kept under the key; an empty size when there is none.
    static QSize Kept(const char* key);
    static void Forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TRV_DialogSize(QWidget* dialog, const char* key);

    const char* m_Key;
};
