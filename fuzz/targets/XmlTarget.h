// Fuzz target "xml": the XML parser and the element tree it builds (command
// files, rule XML, plug-ins in XML form). A parsed tree must copy and delete
// without fault.
#pragma once

#include "fuzz/targets/FuzzCheck.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace hbk_fuzz {

inline int FuzzXml(const uint8_t* data, size_t size)
{
    std::string text = AsText(data, size);
    for (int allowDuplicates = 0; allowDuplicates <= 1; ++allowDuplicates) {
        TRV_XmlParser parser(allowDuplicates, 1);
        TRV_XmlFile file;
        if (!parser.LoadXmlText(text.c_str(), &file))
            continue;
        TRV_XmlElement copy(file);
        HBK_FUZZ_CHECK(copy.IsObjectValid());
        HBK_FUZZ_CHECK(copy.Count() == file.Count());
    }
    return 0;
}

}  // namespace hbk_fuzz
