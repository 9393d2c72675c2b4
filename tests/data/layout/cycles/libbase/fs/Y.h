#include "core/X.h"
