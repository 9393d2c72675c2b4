#include "options/TRV_HbkOptionsTab.h"

#include <QSpinBox>
#include <QString>

#include <cstdlib>
#include <vector>

#include "common/TRV_GuiStyle.h"

TRV_HbkOptionsTab::TRV_HbkOptionsTab(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : QWidget(parent), m_UserConfig(userConfig)
{
}

TRV_HbkOptionsTab::~TRV_HbkOptionsTab() = default;

int TRV_HbkOptionsTab::Validate()
{
    return 1;
}

int TRV_HbkOptionsTab::IsOptionOn(const char* value)
{
    if (!value)
        return 0;
    return strtoll(value, nullptr, 10) != 0 ? 1 : 0;
}

std::string TRV_HbkOptionsTab::FieldText(const QString& text, uint32_t capacity)
{
    std::vector<char> buffer(capacity ? capacity : 1, '\0');
    TRV_GuiCopyUtf8(text, buffer.data(), static_cast<uint32_t>(buffer.size()));
    return std::string(buffer.data());
}

void TRV_HbkOptionsTab::SetSpinValue(QSpinBox* box, uint64_t value)
{
    const uint64_t high = static_cast<uint64_t>(box->maximum());
    const uint64_t low = box->minimum() > 0 ? static_cast<uint64_t>(box->minimum()) : 0;
    box->setValue(static_cast<int>(value > high ? high : (value < low ? low : value)));
}
