#include "engine/SharedPiece.h"
#  include "dup/DupSet.h"
