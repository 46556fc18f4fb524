#include "platform/iomodule/NameLookup.h"

#include "platform/foundation/HttpClient.h"

#include <boost/asio/post.hpp>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <pthread.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <utility>

namespace iomodule {

namespace {

namespace asio = boost::asio;
using tcp = boost::asio::ip::tcp;

// How long the addresses of a name found are kept, as Qt's own cache keeps them. A name not found
// is not kept: most often the network was not up yet or its name server did not answer, and the
// next request should ask again rather than fail for a minute once the network is back.
constexpr auto kKeptFor = std::chrono::seconds(60);

// Lookup thread. The addresses of `host` for a TCP connection, as asio's resolver asks for them
// (only the address families the machine has configured); none when the name is not found.
std::vector<asio::ip::address> addressesOf(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    std::vector<asio::ip::address> addresses;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        tcp::endpoint endpoint;
        if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6) ||
            entry->ai_addrlen > endpoint.capacity())
            continue;
        std::memcpy(endpoint.data(), entry->ai_addr, entry->ai_addrlen);
        endpoint.resize(entry->ai_addrlen);
        addresses.push_back(endpoint.address());
    }
    ::freeaddrinfo(found);
    return addresses;
}

std::vector<tcp::endpoint> endpointsOf(const std::vector<asio::ip::address>& addresses,
                                       unsigned short port) {
    std::vector<tcp::endpoint> endpoints;
    endpoints.reserve(addresses.size());
    for (const asio::ip::address& address : addresses)
        endpoints.emplace_back(address, port);
    return endpoints;
}

} // namespace

// What the owner and its lookup threads share. `owner` is null once the owner has gone; while it
// is set, `io` lives.
struct NameLookup::Shared {
    explicit Shared(NameLookup* owner, asio::io_context& io) : owner(owner), io(io) {}
    std::mutex mutex;
    NameLookup* owner;
    asio::io_context& io;
};

NameLookup::NameLookup(asio::io_context& io)
    : io_(io), shared_(std::make_shared<Shared>(this, io)) {}

NameLookup::~NameLookup() {
    std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
}

void NameLookup::lookup(const std::string& host, unsigned short port, Found found) {
    if (const auto kept = kept_.find(host); kept != kept_.end()) {
        if (kept->second.until > Clock::now()) {
            asio::post(io_, [found = std::move(found),
                             endpoints = endpointsOf(kept->second.addresses, port)]() mutable {
                found(0, std::move(endpoints));
            });
            return;
        }
        kept_.erase(kept);
    }
    std::vector<Waiting>& waiting = underWay_[host];
    waiting.push_back({port, std::move(found)});
    if (waiting.size() == 1)
        ask(host);
}

void NameLookup::ask(const std::string& host) {
    // Any thread: hands the answer to the network thread while the owner lives.
    auto answer = [shared = shared_, host](std::vector<asio::ip::address> addresses) {
        std::lock_guard lock(shared->mutex);
        if (!shared->owner)
            return;
        asio::post(shared->io, [shared, host, addresses = std::move(addresses)]() mutable {
            NameLookup* owner = nullptr;
            {
                std::lock_guard lock(shared->mutex);
                owner = shared->owner;
            }
            if (owner)
                owner->answered(host, std::move(addresses));
        });
    };
    try {
        std::thread([answer, host] {
            ::pthread_setname_np(::pthread_self(), "pollmint-lookup");
            answer(addressesOf(host));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the name counts as not found, and the next request asks again.
        answer({});
    }
}

void NameLookup::answered(const std::string& host, std::vector<asio::ip::address> addresses) {
    if (!addresses.empty()) {
        const Clock::time_point now = Clock::now();
        std::erase_if(kept_, [now](const auto& entry) { return entry.second.until <= now; });
        kept_[host] = Kept{addresses, now + kKeptFor};
    }
    const auto underWay = underWay_.find(host);
    if (underWay == underWay_.end())
        return;
    // Taken out first: a `found` may ask for the same name again.
    std::vector<Waiting> waiting = std::move(underWay->second);
    underWay_.erase(underWay);
    const int code = addresses.empty() ? ns::HttpClient::CannotFindHost : 0;
    for (Waiting& each : waiting)
        each.found(code, endpointsOf(addresses, each.port));
}

} // namespace iomodule
