#include "fs/Y.h"
