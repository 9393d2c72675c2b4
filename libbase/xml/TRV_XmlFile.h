// A parsed XML document (TRV_XmlParser fills it): an element without a name
// of its own whose child is the document's top-level element. Owns the whole
// tree; one thread reads it at a time.
#pragma once

#include "xml/TRV_XmlElement.h"

class TRV_XmlFile : public TRV_XmlElement {
public:
    TRV_XmlFile();
    ~TRV_XmlFile() override;
};
