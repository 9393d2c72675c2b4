#include "../web/W.h"
