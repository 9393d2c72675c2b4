// One file type of the file views: the extension it stands for (upper
// case, without the dot), a display name, the background and text colours
// ("#D8D8D8") and whether names of this type show in bold. The texts live on
// the heap; an empty text is kept as no text (a null getter result). Owned
// by TRV_FileTypeList; copies own their own texts. One thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_FileType : public TRV_Object {
public:
    TRV_FileType();
    TRV_FileType(const TRV_FileType& other);
    TRV_FileType& operator=(const TRV_FileType& other);
    ~TRV_FileType() override;

    // Each getter gives null when the field holds no text.
    const char* GetExtension() const { return m_Extension; }
    const char* GetDisplayName() const { return m_DisplayName; }
    const char* GetBGColor() const { return m_BGColor; }
    const char* GetFGColor() const { return m_FGColor; }
    int32_t IsBold() const { return m_Bold; }
    void SetBold(int32_t bold) { m_Bold = bold ? 1 : 0; }

    // Each setter frees the old text and keeps a heap copy of the new one;
    // a null or empty text leaves the field without text. When memory runs
    // out the field stays empty, "Cannot alloc %ld bytes of memory" is
    // reported and 0 given.
    int SetExtension(const char* extension) { return SetMemberValue(&m_Extension, extension); }
    int SetDisplayName(const char* name) { return SetMemberValue(&m_DisplayName, name); }
    int SetBGColor(const char* color) { return SetMemberValue(&m_BGColor, color); }
    int SetFGColor(const char* color) { return SetMemberValue(&m_FGColor, color); }
    static int SetMemberValue(char** field, const char* text);

    // Keys "Extension", "DisplayName", "BGColor", "FGColor", "Bold" (a
    // field without text is written as ""). Deserialize leaves fields of
    // missing keys.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    void FreeTexts();

    char* m_Extension = nullptr;
    char* m_DisplayName = nullptr;
    char* m_BGColor = nullptr;
    char* m_FGColor = nullptr;
    int32_t m_Bold = 0;
};
