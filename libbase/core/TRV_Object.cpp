/*
 * Defines the root destructor out of line, which anchors the class's vtable here.
 */
#include "core/TRV_Object.h"

TRV_Object::~TRV_Object() = default;
