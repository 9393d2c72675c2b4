// Test helpers for the rules that load classification plug-ins: a user
// configuration whose plug-in registry lists plug-in files written into a
// temporary directory.
#pragma once

#include <memory>
#include <string>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "support/TempDir.h"

namespace category_test {

class UserPlugins {
public:
    // The user configuration of a workstation product, with no plug-in
    // registered.
    UserPlugins()
        : m_Product(std::make_unique<TRV_HbkConfig>(kProductType)),
          m_User(std::make_unique<TRV_HbkConfigUser>(m_Product.get(), nullptr))
    {
    }

    // Writes the plug-in's XML file and registers it under its name.
    void Register(const std::string& name, const std::string& body)
    {
        std::string path = m_Dir.WriteFile(name + ".xml", cls_test::PluginXml(name, body));
        TRV_ClsModuleInfo info;
        info.SetModuleName(name.c_str());
        info.SetFileName(path.c_str());
        m_User->GetModuleList()->AddModule(&info);
    }

    TRV_HbkConfig* Product() { return m_Product.get(); }
    TRV_HbkConfigUser* User() { return m_User.get(); }
    const TempDir& Dir() const { return m_Dir; }

private:
    static constexpr uint32_t kProductType = 22;

    TempDir m_Dir;
    std::unique_ptr<TRV_HbkConfig> m_Product;
    std::unique_ptr<TRV_HbkConfigUser> m_User;
};

}  // namespace category_test
