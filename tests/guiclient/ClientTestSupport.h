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

// Runs the handler on the first window the finder gives once it is shown
// (polled every 20 ms, up to 10 s). The watch it returns can be disarmed
// (Disarm) by a test whose window is expected never to open: its handler
// holds that test's locals, which the next test must not meet.
template <class T>
QPointer<QTimer> OnShown(std::function<T*()> find, std::function<void(T*)> handler)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, find, handler] {
        T* dialog = find();
        if (!dialog || !dialog->isVisible()) {
            if (++*waited > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        handler(dialog);
    });
    timer->start(20);
    return QPointer<QTimer>(timer);
}

// Stops a watch of OnShown, OnModal or OnWindow that has not fired.
inline void Disarm(const QPointer<QTimer>& watch)
{
    if (watch) {
        watch->stop();
        watch->deleteLater();
    }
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
