// A category table as the classifiers hand it to the report writers: one
// record per category (name, files, space) in a name hash table, with the
// total space; the records and their names live as long as the object. The
// writers' tests build theirs from lists or from a formula per index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "containers/TRV_NameHashTable.h"
#include "records/TRV_Categories.h"

struct CategoryTable {
    std::vector<std::string> Names;
    std::vector<tagTRV_CLS_CATEGORY> Records;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> Table;
    uint64_t Space = 0;

    CategoryTable(const std::vector<std::string>& names, const std::vector<uint32_t>& files,
                  const std::vector<uint64_t>& spaces)
        : Names(names), Records(names.size())
    {
        for (size_t i = 0; i < names.size(); ++i) {
            Records[i] = {};
            Records[i].Name = Names[i].data();
            Records[i].Files = files[i];
            Records[i].Space = spaces[i];
            Space += spaces[i];
        }
        for (auto& record : Records)
            Table.AddItem(&record, record.Name);
    }
    // count categories, category i named nameOf(i) holding filesOf(i) files
    // and spaceOf(i) bytes.
    CategoryTable(size_t count, const std::function<std::string(size_t)>& nameOf,
                  const std::function<uint32_t(size_t)>& filesOf, const std::function<uint64_t(size_t)>& spaceOf)
        : CategoryTable(Build(count, nameOf), Build(count, filesOf), Build(count, spaceOf))
    {
    }
    CategoryTable(const CategoryTable&) = delete;
    CategoryTable& operator=(const CategoryTable&) = delete;

    // Hands the table to a reporter as its categories of the mode.
    template <class Reporter>
    void AttachTo(Reporter* reporter, uint32_t mode)
    {
        reporter->SetCategories(&Table);
        reporter->SetCatSpace(Space);
        reporter->SetCatMode(mode);
    }

private:
    template <class T>
    static std::vector<T> Build(size_t count, const std::function<T(size_t)>& of)
    {
        std::vector<T> values;
        for (size_t i = 0; i < count; ++i)
            values.push_back(of(i));
        return values;
    }
};

// The first category's name in the writers' tests: a comma, quotes, markup.
constexpr const char* kHostileCategory = "Text, <\"docs\"> & co";
