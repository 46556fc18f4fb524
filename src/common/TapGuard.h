#pragma once

// The guard lives with the send road that ends it.
#include "net/TapGuard.h"
