// The application object every GUI test needs, made once before the first
// test: off-screen unless the run names a platform (the screenshot run uses
// the X server that xvfb-run starts).
#include <QApplication>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"

namespace {

class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_guiwidgets";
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

const ::testing::Environment* const g_GuiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

}  // namespace

// Cheap password verifiers for the accounts the cases make and log in with
// (CheapVerifiers.h): each login of a client derives its key at that cost.
#include "support/CheapVerifiers.h"

REGISTER_CHEAP_VERIFIERS_ENV();
