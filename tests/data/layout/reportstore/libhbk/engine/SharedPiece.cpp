// Shared by every engine.
int SharedPiece() { return 1; }
