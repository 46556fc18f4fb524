#include "net/LogInCount.h"

namespace {
quint64 gCurrent = 0; // main thread only
} // namespace

namespace LogInCount {

quint64 current() {
    return gCurrent;
}

void ended() {
    ++gCurrent;
}

} // namespace LogInCount
