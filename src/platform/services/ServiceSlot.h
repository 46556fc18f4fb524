#pragma once

#include <memory>

namespace svc {

// The process-wide instance of one outside-service interface: whatever was installed last, or
// a fresh default made on first use. Tests install their own or nullptr (a fresh default next
// time). Main thread only, like the services themselves.
template <typename Interface, typename Default> class ServiceSlot {
public:
    static Interface& shared() {
        auto& instance = slot();
        if (!instance)
            instance = std::make_shared<Default>();
        return *instance;
    }
    static void install(std::shared_ptr<Interface> service) { slot() = std::move(service); }

private:
    static std::shared_ptr<Interface>& slot() {
        static std::shared_ptr<Interface> instance;
        return instance;
    }
};

} // namespace svc
