// Test helpers of the classification actions on stored results (top files,
// preview, filter, finder): a report whose result tree the test builds file
// by file, with the classes and groups it names, over real or made-up
// paths.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/clsmodel/ClsResultsTestSupport.h"
#include "reports/TRV_HbkFilePool.h"

namespace clsfiles_test {

using namespace clsres_test;

struct ClsFiles {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_ClsReport Report{&Product, &User, &Params};
    TRV_ClsModule Plugin{nullptr, nullptr, nullptr};
    std::map<std::string, TRV_ClsClass*> Classes;

    // Adds a file of that class; groups are the plug-in group paths that
    // list the class (made on first use).
    void Add(const std::string& cls, const std::vector<std::vector<std::string>>& groups, const std::string& path,
             uint64_t size, const std::string& owner = "", uint64_t modified = kTime)
    {
        auto it = Classes.find(cls);
        if (it == Classes.end())
            it = Classes.emplace(cls, PluginClass(Plugin, cls, groups)).first;
        FileSpec spec = Spec(path, size, size, owner);
        spec.Times[1] = modified;
        auto task = MakeTask(spec);
        Report.GetResultsModule()->AddFile(1000000u, &Plugin, it->second, Report.GetMemPool(), Report.GetPathHash(),
                                           Report.GetUserList(), task.get(), nullptr);
        Report.SetTotalFiles(Report.GetTotalFiles() + 1);
        Report.SetTotalSpace(Report.GetTotalSpace() + size);
    }

    TRV_ClsResultsModule* Tree() { return Report.GetResultsModule(); }

    TRV_ClsResultsClass* Class(const std::string& name)
    {
        TRV_ClsResultsClass* cls = nullptr;
        Tree()->GetClass(name.c_str(), &cls);
        return cls;
    }

    // A top-level group, or the group along the names.
    TRV_ClsResultsGroup* Group(const std::vector<std::string>& names)
    {
        TRV_ClsResultsGroup* group = nullptr;
        Tree()->GetGroup(names[0].c_str(), &group);
        for (size_t i = 1; group && i < names.size(); ++i) {
            TRV_ClsResultsGroup* sub = nullptr;
            group->GetGroup(names[i].c_str(), &sub);
            group = sub;
        }
        return group;
    }

    // The names of a class's kept files, in pool order.
    std::vector<std::string> Names(const std::string& cls)
    {
        std::vector<std::string> names;
        TRV_ClsResultsClass* c = Class(cls);
        if (c && c->GetFilePool()) {
            for (auto* n = c->GetFilePool()->GetFileList()->GetHead(); n; n = n->m_Next)
                names.push_back(n->m_Item->FileName);
        }
        return names;
    }
};

}  // namespace clsfiles_test
