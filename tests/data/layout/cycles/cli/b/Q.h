#include "a/P.h"
