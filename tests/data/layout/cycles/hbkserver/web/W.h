#include <agents/G.hpp>
