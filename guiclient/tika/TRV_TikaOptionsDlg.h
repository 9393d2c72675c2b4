// The server's global text-extraction settings: the mode, the time-out
// towards the Tika servers, the most pending requests, extra Java options,
// the file extensions and whether parse errors are shown. Shows and returns
// values only. A value the server holds that the controls cannot show (an
// unknown mode, a time-out of part seconds) comes back unchanged unless the
// user changes it.
#pragma once

#include <cstdint>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TRV_TikaOptionsDlg : public QDialog {
public:
    explicit TRV_TikaOptionsDlg(QWidget* parent);
    int FillDialog(unsigned long mode, unsigned long timeout, unsigned long pendingRequests, const char* javaOptions,
                   const char* fileExtensions, int showParseErrors);
    int GetData(unsigned long* mode, unsigned long* timeout, unsigned long* pendingRequests, char* javaOptions,
                uint32_t javaOptionsSize, char* fileExtensions, uint32_t fileExtensionsSize,
                int* showParseErrors) const;

    QComboBox* GetModeBox() const { return m_Mode; }
    QSpinBox* GetTimeoutBox() const { return m_Timeout; }
    QSpinBox* GetPendingBox() const { return m_Pending; }
    QLineEdit* GetJavaOptionsEdit() const { return m_JavaOptions; }
    QLineEdit* GetExtensionsEdit() const { return m_Extensions; }
    QCheckBox* GetParseErrorsBox() const { return m_ParseErrors; }

private:
    QComboBox* m_Mode;
    QSpinBox* m_Timeout;
    QSpinBox* m_Pending;
    QLineEdit* m_JavaOptions;
    QLineEdit* m_Extensions;
    QCheckBox* m_ParseErrors;
    unsigned long m_FilledTimeout = 0;
    unsigned long m_FilledPending = 0;
};
