// The desktop client's application object: QApplication and the main window
// of main-window mode (null until it is constructed, never set in the other
// modes).
#pragma once

#include <QApplication>

class TRV_ClientGui;

class TRV_HbkClientApp : public QApplication {
public:
    TRV_HbkClientApp(int& argc, char** argv);
    ~TRV_HbkClientApp() override;

    TRV_ClientGui* GetMainWindow() const { return m_MainWindow; }
    void SetMainWindow(TRV_ClientGui* window) { m_MainWindow = window; }

private:
    TRV_ClientGui* m_MainWindow = nullptr;
};
