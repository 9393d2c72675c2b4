#include "rts/C.h"
