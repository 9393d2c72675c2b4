// The application object of the desktop client's tests, made once: off-screen.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"

namespace {

// A modal dialog nobody answers: a case whose handler did not close its
// dialog (a save the server refused, say) waits in the dialog's exec() for
// ever, and its shard with it, without a word. One that stays the active
// modal window for two minutes is closed, and the running case fails with
// its name. No case keeps a dialog open half as long.
class UnansweredDialogGuard {
public:
    static constexpr qint64 kOpenMs = 120000;

    UnansweredDialogGuard()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Look(); });
        m_Timer.start(1000);
    }

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_Modal.data() || !modal) {
            m_Modal = modal;
            m_Open.start();
            return;
        }
        if (m_Open.elapsed() < kOpenMs)
            return;
        ADD_FAILURE() << "The dialog \"" << modal->windowTitle().toStdString() << "\" ("
                      << modal->metaObject()->className() << ") stayed open for " << kOpenMs / 1000
                      << " s with nothing to answer it: closed";
        m_Modal = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_Timer;
    QPointer<QWidget> m_Modal;
    QElapsedTimer m_Open;
};

class ClientTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_guiclient";
        static char* argv[] = {name, nullptr};
        m_App = new QApplication(argc, argv);
        m_Guard = new UnansweredDialogGuard;
    }
    void TearDown() override
    {
        delete m_Guard;
        m_Guard = nullptr;
        delete m_App;
        m_App = nullptr;
    }

private:
    QApplication* m_App = nullptr;
    UnansweredDialogGuard* m_Guard = nullptr;
};

const ::testing::Environment* const g_ClientEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClientTestEnvironment);

// At the end of each case, the watches for windows it set that never
// showed are stopped.
class PendingWatchesReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { client_test::DisarmPendingWatches(); }
};

const bool g_PendingWatchesReset =
    (::testing::UnitTest::GetInstance()->listeners().Append(new PendingWatchesReset), true);

}  // namespace

// Cheap password verifiers for the accounts the cases make and log in with
// (CheapVerifiers.h): each login of a client derives its key at that cost.
#include "support/CheapVerifiers.h"

REGISTER_CHEAP_VERIFIERS_ENV();
