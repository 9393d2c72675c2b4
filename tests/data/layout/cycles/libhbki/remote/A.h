#include "tasks/B.h"
