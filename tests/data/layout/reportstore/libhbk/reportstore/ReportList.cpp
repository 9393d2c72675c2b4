#include "engine/SharedPiece.h"
#include "reportstore/ReportRegistry.h"
#include "size/SizeReport.h"
