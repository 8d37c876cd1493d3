#pragma once
// The shared test support, under its older name.
#include "support/probe.hpp"
#include "support/test_world.hpp"
