// The "Set" and "Reset" pages of the change-file-attributes dialog: one
// check box per file attribute, four to a row; the checked boxes make the
// operation's set (or reset) mask. Attributes this system cannot change are
// shown disabled with their stored state, so a command keeps them. GUI
// thread only.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "opdialogs/attrib/TRV_AttrTab.h"

class QCheckBox;
class QGridLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_AttrTabA : public TRV_AttrTab {
    Q_OBJECT

public:
    // mode 1: the "Set" page, 0: the "Reset" page.
    TRV_AttrTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int mode);

    // Adds a box for the attribute; 0 (with an "Error" box) for a name
    // already shown.
    int AddAttribute(const char* name, unsigned long bit);
    unsigned long GetAttributes() const;
    int SetAttributes(unsigned long mask);

    int FillTab(TRV_AttrOperation* operation) override;
    int UpdateOperation(TRV_AttrOperation* operation) override;

    QCheckBox* GetBox(const char* name) const;
    int GetMode() const { return m_Mode; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    int m_Mode;
    QGridLayout* m_Layout;
    // Each box with the attribute's name and its bit as the item's id.
    TRV_List<QCheckBox*> m_Boxes;
    int m_Row = 2;
    int m_Column = 0;
};
