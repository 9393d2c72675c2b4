// The base of every page of the program options dialog: it keeps the user
// configuration the page edits (not owned) and fixes the page contract:
// FillTab loads the widgets from the configuration, Validate says whether
// the typed values may be accepted (after telling the user why not), and
// UpdateConfig writes the widgets back. The static helpers hold what several
// pages share: reading an on/off option and cutting an edited text into a
// configuration field. GUI thread only.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class QSpinBox;
class QString;
class TRV_HbkConfigUser;

class TRV_HbkOptionsTab : public QWidget, public TRV_Object {
    Q_OBJECT

public:
    TRV_HbkOptionsTab(QWidget* parent, TRV_HbkConfigUser* userConfig);
    ~TRV_HbkOptionsTab() override;

    // 1 when the page's values may be accepted; 0 after a message box.
    virtual int Validate();
    virtual int FillTab() = 0;
    virtual int UpdateConfig() = 0;

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

    // An option's stored text read as a decimal number (an optional sign and
    // the leading digits; anything else counts as 0): 1 when not 0.
    static int IsOptionOn(const char* value);
    // The UTF-8 form of the text cut at a character boundary so that it fits
    // a field of the capacity (terminator counted).
    static std::string FieldText(const QString& text, uint32_t capacity);
    // A stored number shown in a spin box: clamped to the box's range.
    static void SetSpinValue(QSpinBox* box, uint64_t value);

protected:
    TRV_HbkConfigUser* m_UserConfig;
};
