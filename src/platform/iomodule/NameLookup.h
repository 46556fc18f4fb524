#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iomodule {

// Looks host names up for the network thread, side by side: each name under way has a thread of
// its own that calls the system's getaddrinfo (so /etc/hosts and the name service switch answer as
// for any program), and a slow or hanging name holds nothing but the requests for it. The addresses
// found are kept for a minute; a name that was not found is asked again the next time.
//
// Threads: the owner, its lookup() and every `found` are the network thread's. A lookup thread is
// detached: it holds only its name and a small shared state (a mutex, the io_context and whether
// the owner lives), never the owner, its callbacks or anything of the exchanges, and posts its
// answer to the io_context only under that mutex while the owner lives. The destructor marks the
// state closed under the mutex and returns at once; a lookup thread may outlive the owner, the
// io_context and the network thread, and then ends without posting, and an answer posted before
// finds the owner gone and is dropped. The owner is destroyed on the network thread or after it
// joined (never while a handler of the io_context runs), and before the io_context. The
// program's end never waits for a lookup thread.
class NameLookup {
public:
    // `code` 0 with the endpoints found, or ns::HttpClient::CannotFindHost with none.
    using Found = std::function<void(int code, std::vector<boost::asio::ip::tcp::endpoint>)>;

    // Network thread. Makes no thread: the first lookup makes the first.
    explicit NameLookup(boost::asio::io_context& io);
    ~NameLookup();
    NameLookup(const NameLookup&) = delete;
    NameLookup& operator=(const NameLookup&) = delete;

    // Network thread. The addresses of `host` (a name, never an IP literal) with `port`, to
    // `found` later on the network thread, never inside this call: from the cache when the name
    // was found within the last minute, else from the name's lookup thread (a name already under
    // way takes the answer of the thread that asks it).
    void lookup(const std::string& host, unsigned short port, Found found);

private:
    using Clock = std::chrono::steady_clock;
    struct Shared;
    struct Waiting {
        unsigned short port;
        Found found;
    };
    struct Kept {
        std::vector<boost::asio::ip::address> addresses;
        Clock::time_point until;
    };

    // Network thread: the answer of `host`'s lookup thread (no addresses: not found).
    void answered(const std::string& host, std::vector<boost::asio::ip::address> addresses);
    void ask(const std::string& host);

    boost::asio::io_context& io_;
    std::shared_ptr<Shared> shared_;
    std::map<std::string, std::vector<Waiting>> underWay_;
    std::map<std::string, Kept> kept_;
};

} // namespace iomodule
