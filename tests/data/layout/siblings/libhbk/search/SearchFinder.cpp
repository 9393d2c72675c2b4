#include "engine/SharedPiece.h"
