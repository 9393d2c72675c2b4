// Support of the desktop client's tests: a handler for the next modal dialog
// (the slots run their dialogs with exec()); the server, its saved connection
// and the connected main window come from ClientServerFixture.h.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientServerFixture.h"
#include "core/TRV_ErrorDescr.h"
#include "logs/TRV_HbkLog.h"
#include "remote/TRV_HarbrookInterface.h"

namespace client_test {

// The watches of OnShown, OnModal and OnWindow that have not fired. Each
// one looks until its window shows or the case that set it ends (then
// ClientTestApp.cpp disarms what is left, so that no handler, holding its
// case's locals, meets the next case's windows). It has no bound of time of
// its own: a window a loaded machine opens late is answered all the same,
// where a watch given up would leave its dialog's exec() waiting for ever.
inline std::vector<QPointer<QTimer>>& PendingWatches()
{
    static std::vector<QPointer<QTimer>> watches;
    return watches;
}

// Stops a watch of OnShown, OnModal or OnWindow that has not fired.
inline void Disarm(const QPointer<QTimer>& watch)
{
    if (watch) {
        watch->stop();
        watch->deleteLater();
    }
}

// Stops every watch that has not fired (at the end of each case).
inline void DisarmPendingWatches()
{
    for (const QPointer<QTimer>& watch : PendingWatches())
        Disarm(watch);
    PendingWatches().clear();
}

// Runs the handler on the first window the finder gives once it is shown
// (polled every 20 ms). The watch it returns can be disarmed (Disarm) by a
// test whose window is expected never to open.
template <class T>
QPointer<QTimer> OnShown(std::function<T*()> find, std::function<void(T*)> handler)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, find, handler] {
        T* dialog = find();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        handler(dialog);
    });
    timer->start(20);
    std::vector<QPointer<QTimer>>& pending = PendingWatches();
    std::erase_if(pending, [](const QPointer<QTimer>& watch) { return !watch || !watch->isActive(); });
    pending.emplace_back(timer);
    return QPointer<QTimer>(timer);
}

// Runs the handler on the next modal dialog of the given type once it is
// shown.
template <class T>
QPointer<QTimer> OnModal(std::function<void(T*)> handler)
{
    return OnShown<T>([] { return dynamic_cast<T*>(QApplication::activeModalWidget()); }, handler);
}

// Runs the handler on the next window of the given type that stands on its
// own (a result window beside the main window) once it is shown.
template <class T>
QPointer<QTimer> OnWindow(std::function<void(T*)> handler)
{
    return OnShown<T>(
        [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                T* window = dynamic_cast<T*>(widget);
                if (window && window->isVisible() && !window->isModal())
                    return window;
            }
            return static_cast<T*>(nullptr);
        },
        handler);
}

// The texts of a message log, oldest first, from the level on (3: what
// the message console shows unless "Show All" adds the debug messages).
inline std::vector<std::string> LogTexts(TRV_HbkLog* log, uint32_t level = 3)
{
    std::vector<std::string> texts;
    tagTRV_ERROR_DESCR record{};
    for (uint32_t i = 0; log && log->GetMessageByPos(i, &record); ++i) {
        if (record.Level >= level)
            texts.emplace_back(record.Message);
    }
    return texts;
}

// The server's debug log as the window's log view fetches it.
inline std::vector<std::string> ServerLogTexts(TRV_HarbrookInterface* server)
{
    TRV_HbkLog log(nullptr, 1000, 0);
    uint32_t session = 0;
    if (!server || !server->GetDebugLog(0xFFFFFFFFu, 1000, &session, &log))
        return {"(the server's log could not be read)"};
    return LogTexts(&log);
}

// The texts holding the part, for a failure message.
inline std::vector<std::string> Holding(const std::vector<std::string>& texts, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos)
            found.push_back(text);
    }
    return found;
}

}  // namespace client_test
