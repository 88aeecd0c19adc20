#include "bench/server/LoadClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <memory>
#include <thread>

namespace Toffola::Bench {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Latency histogram: 1 µs buckets below 10 ms, 100 µs buckets up to 1 s, 10 ms buckets up to
// 60 s, then one overflow.
class Histogram {
  public:
    static constexpr std::size_t kFine = 10'000, kCoarse = 9'900, kCoarser = 5'900;
    void Add(std::chrono::nanoseconds latency) {
        const auto us =
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, latency.count() / 1000));
        constexpr std::uint64_t kSecond = 1'000'000;
        const std::size_t bucket =
            us < kFine     ? us
            : us < kSecond ? kFine + (us - kFine) / 100
                           : std::min<std::size_t>(kFine + kCoarse + (us - kSecond) / 10'000,
                                                   kFine + kCoarse + kCoarser);
        ++counts_[bucket];
    }
    void Merge(const Histogram& other) {
        for (std::size_t i = 0; i < counts_.size(); ++i)
            counts_[i] += other.counts_[i];
    }
    double PercentileMs(double p) const {
        std::uint64_t total = 0;
        for (auto c : counts_)
            total += c;
        if (total == 0) return 0;
        const auto rank = static_cast<std::uint64_t>(p * static_cast<double>(total - 1)) + 1;
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            seen += counts_[i];
            if (seen < rank) continue;
            if (i < kFine) return static_cast<double>(i) / 1000.0;
            if (i < kFine + kCoarse) return static_cast<double>(kFine + (i - kFine) * 100) / 1000.0;
            return 1000.0 + static_cast<double>(i - kFine - kCoarse) * 10.0;
        }
        return 60'000;
    }

  private:
    std::array<std::uint32_t, kFine + kCoarse + kCoarser + 1> counts_{};
};

using Socket = net::basic_stream_socket<tcp, net::io_context::executor_type>;
using Timer =
    net::basic_waitable_timer<Clock, net::wait_traits<Clock>, net::io_context::executor_type>;

// One client thread's loop; the run of a loop ends at its guard or when its connections are done.
struct Loop {
    net::io_context io{1};
    Timer guard{io.get_executor()};
    unsigned live = 0;
    void Done() {
        if (--live == 0) guard.cancel();
    }
};

struct Shared {
    LoadClient::Options options;
    Clock::time_point measureFrom, measureUntil;
    std::chrono::nanoseconds interval{0};  // per connection, when paced
    std::atomic<std::uint64_t> sent{0};
};

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(Loop& loop, Shared& shared, const std::string& request, Clock::time_point firstSend)
        : loop_(loop),
          socket_(loop.io.get_executor()),
          timer_(loop.io.get_executor()),
          shared_(shared),
          request_(request),
          scheduled_(firstSend) {
        ++loop_.live;
    }

    void Start(const tcp::endpoint& endpoint, const std::string& source) {
        if (!source.empty()) {
            boost::system::error_code ec;
            socket_.open(tcp::v4(), ec);
            if (!ec) socket_.bind({net::ip::make_address(source), 0}, ec);
            if (ec) {
                ++errors_;
                return loop_.Done();
            }
        }
        socket_.async_connect(endpoint, [self = shared_from_this()](boost::system::error_code ec) {
            if (ec) {
                ++self->errors_;
                return self->loop_.Done();
            }
            self->socket_.set_option(tcp::no_delay(true));
            self->Next();
        });
    }

    Histogram histogram;
    std::uint64_t requests = 0;
    std::uint64_t errors() const { return errors_; }

  private:
    // Paced: wait for the next slot of the schedule (at once when behind it).
    void Next() {
        if (shared_.interval.count() == 0) return Send(Clock::now());
        const auto slot = scheduled_;
        scheduled_ += shared_.interval;
        if (slot <= Clock::now()) return Send(slot);
        timer_.expires_at(slot);
        timer_.async_wait([self = shared_from_this(), slot](boost::system::error_code ec) {
            if (!ec) self->Send(slot);
        });
    }

    void Send(Clock::time_point started) {
        if (Clock::now() >= shared_.measureUntil ||
            shared_.sent.fetch_add(1, std::memory_order_relaxed) >= shared_.options.maxRequests) {
            boost::system::error_code ignored;
            socket_.close(ignored);
            return loop_.Done();
        }
        started_ = started;
        received_.clear();
        net::async_write(socket_, net::buffer(request_),
                         [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                             if (ec) return self->Broken();
                             self->Read();
                         });
    }

    void Read() {
        socket_.async_read_some(
            net::buffer(chunk_),
            [self = shared_from_this()](boost::system::error_code ec, std::size_t n) {
                if (ec) return self->Broken();
                self->received_.append(self->chunk_.data(), n);
                self->Parse();
            });
    }

    void Parse() {
        const std::size_t headerEnd = received_.find("\r\n\r\n");
        if (headerEnd == std::string::npos) return Read();
        std::size_t length = 0;
        const std::size_t at = FindHeader("content-length:", headerEnd);
        if (at != std::string::npos) {
            std::size_t start = at + 15;
            while (start < headerEnd && received_[start] == ' ')
                ++start;
            std::from_chars(received_.data() + start, received_.data() + headerEnd, length);
        }
        if (received_.size() < headerEnd + 4 + length) return Read();
        const std::string_view body = std::string_view(received_).substr(headerEnd + 4, length);
        const auto& options = shared_.options;
        const bool ok =
            received_.compare(9, 3, "200") == 0 &&
            body.find(options.marker) != std::string_view::npos &&
            (options.refusal.empty() || body.find(options.refusal) == std::string_view::npos);
        const auto now = Clock::now();
        if (now >= shared_.measureFrom && now <= shared_.measureUntil) {
            if (ok) {
                ++requests;
                histogram.Add(now - started_);
            } else {
                ++errors_;
            }
        }
        Next();
    }

    std::size_t FindHeader(std::string_view name, std::size_t headerEnd) const {
        for (std::size_t pos = received_.find("\r\n"); pos != std::string::npos && pos < headerEnd;
             pos = received_.find("\r\n", pos + 2)) {
            std::size_t i = 0;
            while (i < name.size() && pos + 2 + i < headerEnd &&
                   std::tolower(static_cast<unsigned char>(received_[pos + 2 + i])) == name[i])
                ++i;
            if (i == name.size()) return pos + 2;
        }
        return std::string::npos;
    }

    void Broken() {
        if (Clock::now() < shared_.measureUntil) ++errors_;
        loop_.Done();
    }

    Loop& loop_;
    Socket socket_;
    Timer timer_;
    Shared& shared_;
    const std::string& request_;
    std::array<char, 8192> chunk_{};
    std::string received_;
    Clock::time_point started_;
    Clock::time_point scheduled_;
    std::uint64_t errors_ = 0;
};

}  // namespace

LoadResult LoadClient::Run(std::uint16_t port, const std::vector<std::string>& requests,
                           const Options& options) {
    Shared shared;
    shared.options = options;
    const auto begin = Clock::now();
    shared.measureFrom = begin + options.warmup;
    shared.measureUntil = shared.measureFrom + options.duration;
    if (options.rate > 0)
        shared.interval = std::chrono::nanoseconds(
            static_cast<std::int64_t>(1e9 * options.connections / options.rate));
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);  // loopback only

    // One single-threaded io_context per client thread: no locking between connections.
    const unsigned threadCount = std::max(1u, options.threads);
    std::vector<std::unique_ptr<Loop>> loops;
    for (unsigned t = 0; t < threadCount; ++t)
        loops.push_back(std::make_unique<Loop>());
    std::vector<std::shared_ptr<Connection>> connections;
    connections.reserve(options.connections);
    for (unsigned i = 0; i < options.connections; ++i) {
        // Paced connections start spread over one interval so that their requests interleave.
        const auto offset = shared.interval * i / std::max(1u, options.connections);
        connections.push_back(std::make_shared<Connection>(
            *loops[i % threadCount], shared, requests[i % requests.size()], begin + offset));
        connections.back()->Start(endpoint, options.sources.empty()
                                                ? std::string()
                                                : options.sources[i % options.sources.size()]);
    }
    std::vector<std::thread> threads;
    for (auto& loop : loops)
        threads.emplace_back([&loop, &shared] {
            // A server that stops answering cannot hold the run past its end.
            loop->guard.expires_at(shared.measureUntil + std::chrono::seconds(2));
            loop->guard.async_wait([&loop](boost::system::error_code) { loop->io.stop(); });
            loop->io.run();
        });
    for (auto& t : threads)
        t.join();

    LoadResult result;
    Histogram all;
    for (const auto& c : connections) {
        result.requests += c->requests;
        result.errors += c->errors();
        all.Merge(c->histogram);
    }
    result.seconds = std::chrono::duration<double>(options.duration).count();
    result.p50Ms = all.PercentileMs(0.50);
    result.p99Ms = all.PercentileMs(0.99);
    return result;
}

}  // namespace Toffola::Bench
