// The registry of report classes by report type code, through which the
// report manager creates an empty report object for a stored or imported
// file without knowing the engines. Each engine registers its own report
// class, usually by a static TRV_HbkReportRegistrar object in a file beside
// the class ("TRV_<Class>Registrar.cpp"), so that loading the library that
// holds the class registers it. Thread-safe; registrations live until the
// program ends.
#pragma once

#include <cstdint>
#include <new>

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;

// Makes a new, empty report object on the three objects (product
// configuration, user configuration, profile), or null when it cannot be
// allocated. The caller owns the result and checks its valid flag.
using TRV_HbkReportCreator = TRV_HbkReport* (*)(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* profile);

// Registers the creator of a report type. Registering the same creator
// again is 1; another creator for a type already taken is refused (0,
// reported), as is a null creator.
int TRV_HbkRegisterReportCreator(uint32_t reportType, TRV_HbkReportCreator creator);
// The creator of a report type, or null when none is registered.
TRV_HbkReportCreator TRV_HbkFindReportCreator(uint32_t reportType);

// Registers the report class T (constructor (config, user config, profile))
// under a report type when the object is constructed.
template <typename T>
class TRV_HbkReportRegistrar {
public:
    explicit TRV_HbkReportRegistrar(uint32_t reportType)
    {
        m_Registered = TRV_HbkRegisterReportCreator(reportType, &Create);
    }
    int IsRegistered() const { return m_Registered; }

private:
    static TRV_HbkReport* Create(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    {
        return new (std::nothrow) T(config, userConfig, profile);
    }

    int m_Registered = 0;
};
