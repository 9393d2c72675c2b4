/*
 * Copies the header record through the base class and shares the three pointers, so a copy works
 * with the same configuration, user configuration and parameter objects, which have to outlive the
 * reports that hold them.
 */
#include "reports/TRV_HbkReport.h"

TRV_HbkReport::TRV_HbkReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                             uint32_t reportType)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetReportType(reportType);
}

TRV_HbkReport::TRV_HbkReport(const TRV_HbkReport& other)
    : TRV_HbkReportInfo(other), m_Config(other.m_Config), m_UserConfig(other.m_UserConfig), m_Params(other.m_Params)
{
}

TRV_HbkReport& TRV_HbkReport::operator=(const TRV_HbkReport& other)
{
    if (this != &other) {
        TRV_HbkReportInfo::operator=(other);
        m_Config = other.m_Config;
        m_UserConfig = other.m_UserConfig;
        m_Params = other.m_Params;
    }
    return *this;
}

TRV_HbkReport::~TRV_HbkReport() = default;
