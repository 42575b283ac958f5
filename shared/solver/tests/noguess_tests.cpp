#include <gtest/gtest.h>

#include "solver/solver.h"
