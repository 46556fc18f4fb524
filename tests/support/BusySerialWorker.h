#pragma once

#include "platform/foundation/Dispatch.h"

#include <future>

namespace support {

// Keeps the serial queue's worker busy from construction until letGo() (or the end of the
// scope): the blocks given to ns::Dispatch::serial meanwhile wait behind it.
class BusySerialWorker {
public:
    BusySerialWorker() {
        ns::Dispatch::serial([held = letGo_.get_future().share()] { held.wait(); });
    }
    ~BusySerialWorker() { letGo(); }
    BusySerialWorker(const BusySerialWorker&) = delete;
    BusySerialWorker& operator=(const BusySerialWorker&) = delete;

    void letGo() {
        if (!released_)
            letGo_.set_value();
        released_ = true;
    }

private:
    std::promise<void> letGo_;
    bool released_ = false;
};

} // namespace support
