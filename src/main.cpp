#include "telmarch20.hpp"

int main() { return run(); }
