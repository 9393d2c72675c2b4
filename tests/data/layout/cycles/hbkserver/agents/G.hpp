#include "../monitor/M.inl"
