#include "net/MemberLogIn.h"

namespace {
quint64 gCurrent = 0; // main thread only
} // namespace

namespace MemberLogIn {

quint64 current() {
    return gCurrent;
}

void ended() {
    ++gCurrent;
}

} // namespace MemberLogIn
