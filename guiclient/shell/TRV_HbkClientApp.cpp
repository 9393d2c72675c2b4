/*
 * Constructs the QApplication base; argc stays a reference because Qt changes it.
 */
#include "shell/TRV_HbkClientApp.h"

TRV_HbkClientApp::TRV_HbkClientApp(int& argc, char** argv) : QApplication(argc, argv) {}

TRV_HbkClientApp::~TRV_HbkClientApp() = default;
