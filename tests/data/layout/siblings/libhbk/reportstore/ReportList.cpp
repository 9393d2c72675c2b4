#include "size/SizeReport.h"
