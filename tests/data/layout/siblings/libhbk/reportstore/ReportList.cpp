#include "engine/SharedPiece.h"
#include "reportstore/ReportRegistry.h"
