// The application object of the desktop client's tests, made once: off-screen.
#include <QApplication>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"

namespace {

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
    }
    void TearDown() override
    {
        delete m_App;
        m_App = nullptr;
    }

private:
    QApplication* m_App = nullptr;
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
