#include "remote/A.h"
