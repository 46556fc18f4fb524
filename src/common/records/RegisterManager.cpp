#include "common/records/RegisterManager.h"

RegisterManager& RegisterManager::shareManager() {
    // A function-local static is made exactly once, even when two callers race.
    static RegisterManager manager;
    return manager;
}
