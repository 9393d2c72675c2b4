#include "engine/SharedPiece.h"
#include "dup/DupClassifier.h"
