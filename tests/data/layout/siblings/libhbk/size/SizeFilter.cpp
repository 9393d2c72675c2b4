#include "engine/SharedPiece.h"
#include "size/SizeTree.h"
