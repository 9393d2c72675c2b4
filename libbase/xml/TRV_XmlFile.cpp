/*
 * Defaults construction and destruction; the element tree behaviour comes from TRV_XmlElement.
 */
#include "xml/TRV_XmlFile.h"

TRV_XmlFile::TRV_XmlFile() = default;

TRV_XmlFile::~TRV_XmlFile() = default;
