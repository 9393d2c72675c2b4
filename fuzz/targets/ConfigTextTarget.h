// Fuzz target "config_text": the text form of configuration objects (the
// body of every settings file, plug-in and command file, and of the objects
// peers send). Whatever reads must copy, compare, size, encrypt and write
// back without fault, and read back equal.
#pragma once

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_ConfigText.h"
#include "fuzz/targets/FuzzCheck.h"

namespace hbk_fuzz {

// Exposes the buffer form (the text of a whole tree).
struct ConfigTextObject : TRV_ConfigObj {
    using TRV_ConfigObj::DoDeserialize;
};

inline int FuzzConfigText(const uint8_t* data, size_t size)
{
    std::string text = AsText(data, size);
    ConfigTextObject object;
    uint32_t position = 0;
    if (!object.DoDeserialize(text.c_str(), &position, nullptr))
        return 0;
    HBK_FUZZ_CHECK(position <= text.size());
    object.GetDataSize();
    object.GetTotalFieldCount();
    object.HasUnnamedField();

    TRV_ConfigObj* copy = object.Clone();
    HBK_FUZZ_CHECK(copy != nullptr);
    HBK_FUZZ_CHECK(copy->Compare(&object));

    std::string written;
    TRV_AppendConfigText(written, &object);
    ConfigTextObject back;
    uint32_t again = 0;
    HBK_FUZZ_CHECK(back.DoDeserialize(written.c_str(), &again, nullptr));
    HBK_FUZZ_CHECK(back.Compare(&object));

    HBK_FUZZ_CHECK(copy->Encrypt("fuzz key"));
    HBK_FUZZ_CHECK(copy->Decrypt("fuzz key"));
    HBK_FUZZ_CHECK(copy->Compare(&object));
    delete copy;
    return 0;
}

}  // namespace hbk_fuzz
