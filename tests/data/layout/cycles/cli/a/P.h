#include "b/Q.h"
