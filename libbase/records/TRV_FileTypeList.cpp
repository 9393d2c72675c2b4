/*
 * Holds the configured file types as a list of heap objects it owns and moves them to and from a
 * configuration object. Deserialize adds what it reads through AddFileType, so stored types get
 * the same upper-casing and duplicate check as types added by hand. Serialize writes one numbered
 * child per type in list order, and reading takes the children in their stored order.
 */
#include "records/TRV_FileTypeList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"

namespace {
constexpr const char* kChildName = "FileTypes";
}

TRV_FileTypeList::TRV_FileTypeList() = default;

TRV_FileTypeList::~TRV_FileTypeList()
{
    ClearAll();
}

int TRV_FileTypeList::AddFileType(const char* extension, const char* displayName, const char* bgColor,
                                  const char* fgColor, int32_t bold)
{
    if (!extension || !*extension)
        return 0;
    char upper[TRV_MAX_NAME];
    if (!TRV_StrCopyToUpper(extension, upper, sizeof(upper)))
        return 0;
    // The lookup uses the upper-cased text because that is the node's name: after "txt" was added,
    // "TXT" and "Txt" are both duplicates.
    if (GetListItem(upper)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate file type - %s", upper);
        return 0;
    }
    auto* type = new (std::nothrow) TRV_FileType();
    // The list takes ownership only when AddItemToTail, the last step, succeeds; before that any
    // refused value means the type is still ours to delete.
    if (!type || !type->SetExtension(upper) || !type->SetDisplayName(displayName) || !type->SetBGColor(bgColor) ||
        !type->SetFGColor(fgColor) || !AddItemToTail(type, upper)) {
        delete type;
        return 0;
    }
    type->SetBold(bold);
    return 1;
}

int TRV_FileTypeList::ClearAll()
{
    TRV_FileType* type = nullptr;
    // The node goes before its object, so the list never holds a pointer to a deleted type.
    while (GetHeadItem(&type)) {
        DeleteHeadItem();
        delete type;
    }
    return Clear();
}

int TRV_FileTypeList::Serialize(TRV_ConfigObj* parent) const
{
    TRV_ConfigObj* list = parent ? parent->AddConfigObj(kChildName) : nullptr;
    if (!list)
        return 0;
    uint32_t index = 0;
    for (auto* node = GetHead(); node; node = node->m_Next, ++index) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, index);
        TRV_ConfigObj* child = list->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_FileTypeList::Deserialize(const TRV_ConfigObj* parent)
{
    const TRV_ConfigObj* list = parent ? parent->GetConfigObj(kChildName) : nullptr;
    if (!list)
        return 0;
    // Cleared only once the child is found, so a parent without it leaves the current types as
    // they are.
    ClearAll();
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        TRV_FileType read;
        if (!read.Deserialize(static_cast<TRV_ConfigObj*>(field)) ||
            !AddFileType(read.GetExtension(), read.GetDisplayName(), read.GetBGColor(), read.GetFGColor(),
                         read.IsBold())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileTypeList::Deserialize: Cannot read file type - %s",
                       read.GetExtension() ? read.GetExtension() : "");
            return 0;
        }
    }
    return 1;
}
