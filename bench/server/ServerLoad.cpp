// Load test of toffola-server on loopback: record saves and refresh sign-ins on SQLite over
// keep-alive connections, and nginx serving a static "success" file through the same client as
// the ceiling. Run by hand; every scenario stops by itself after its time or request bound.
//
//   toffola_server_load [--seconds 5] [--connections 256] [--server-threads 4]
//                       [--sqlite-sync NORMAL|FULL]
//                       [--postgres URL [--processes 1,2,4]]
//   toffola_server_load --attacks [--seconds 5] [--server PROGRAM]
//   toffola_server_load --soak 10 [--save-rate 2000] [--server-arg --db --server-arg URL]
//
// --attacks measures a normal player instead (paced record saves from addresses of their own,
// under the server's default limits) alone and
// during each hostile or unlucky load from other loopback addresses: a sign-up flood for a
// taken name, a password-guessing flood on one account (with its owner signing in meanwhile),
// 256 players signing in right after a restart (cold credential cache), and slow connections
// from one address filling the connection cap. --server may name an older build to compare.
//
// --soak runs mixed load (record saves, refresh sign-ins, ranking, statistics, kt_Init, the
// time, new support tickets) at a paced rate for that many minutes and samples the server's
// resident memory and open files every slice (30 s), to show that neither grows.
//
// --server-threads are the HTTP worker threads; the server's SQLite writer thread (which commits
// the record saves in batches) and its checkpoint thread come on top.

#include "bench/server/AttackClient.h"
#include "bench/server/LoadClient.h"
#include "protocol/RequestSignature.h"
#include "server/http/ServerConfig.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/NginxFront.h"

#include <CLI/CLI.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Toffola::Bench::AttackClient;
using Toffola::Bench::LoadClient;
using Toffola::Bench::LoadResult;
using Toffola::Protocol::RequestSignature;
using Toffola::Server::Testing::ChildProcess;

// Keeps letters, digits and - _ . ~ and writes any other byte as % with two capital hex digits: a
// bar, 0x7C, gives hex[7] and hex[12], so "%7C", and a space gives "%20". The loop variable is
// unsigned so that bytes from 0x80 up index hex with 8 to 15 instead of a negative number.
std::string UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// A form post as the game's HTTP client sends it.
std::string FormPost(std::uint16_t port, std::string_view script, std::string_view body) {
    // The body must already be escaped, since its size is taken as it stands for Content-Length.
    // The Host line holds the port, so a prepared request belongs to one server start and has to
    // be built again when the port changes.
    return "POST /" + std::string(script) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nAccept: */*\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// One request on a fresh loopback connection; the reply body, or none.
std::optional<std::string> Exchange(std::uint16_t port, const std::string& request) {
    // Connecting, writing and parsing the length can throw; the catch below turns all of that into
    // "no reply", so callers have one failure case to test.
    try {
        net::io_context io;
        tcp::socket socket(io);
        socket.connect({net::ip::make_address("127.0.0.1"), port});
        net::write(socket, net::buffer(request));
        std::string reply;
        boost::system::error_code ec;
        std::array<char, 4096> chunk;
        for (;;) {
            const std::size_t n = socket.read_some(net::buffer(chunk), ec);
            reply.append(chunk.data(), n);
            const std::size_t end = reply.find("\r\n\r\n");
            // Until the blank line has arrived the length is unknown, so reading goes on. For
            // "HTTP/1.1 200 OK", "Content-Length: 7" and the body "success", end is 34, the body
            // starts at 38 and the reply is complete at 45 bytes.
            if (end != std::string::npos) {
                std::smatch m;
                // Only the header part is searched, so text in the body cannot pass for a length.
                // It needs a name of its own because m keeps iterators into it.
                const std::string head = reply.substr(0, end);
                // Stays 0 when the reply has no such header; the result is then an empty body,
                // which differs from no reply.
                std::size_t length = 0;
                if (std::regex_search(head, m,
                                      std::regex("content-length: *([0-9]+)", std::regex::icase)))
                    length = std::stoul(m[1]);
                if (reply.size() >= end + 4 + length) return reply.substr(end + 4, length);
            }
            // The connection ended or failed before the announced length was in: a partial body is
            // dropped, not returned.
            if (ec) return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Binds to port 0 so that the system picks an unused port, then reads the number back. The
// acceptor closes on return, which leaves the port for the program that is to listen on it.
std::uint16_t FreeLoopbackPort() {
    net::io_context io;
    tcp::acceptor acceptor(io, {net::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

// Tries to connect about every 50 ms until one attempt succeeds or the bound has passed. The bound
// is checked before each attempt, so the call can last one attempt and one pause longer.
bool WaitUntilListening(std::uint16_t port, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        // A new socket for each attempt, as one whose connect failed is not used again. A
        // successful probe is closed at once, without sending anything.
        net::io_context io;
        tcp::socket socket(io);
        boost::system::error_code ec;
        socket.connect({net::ip::make_address("127.0.0.1"), port}, ec);
        if (!ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The token stays empty when the sign-in failed; main counts the signed-in accounts by that.
struct Account {
    std::string name, password, token;
};

// Signs up and signs in one account per connection (in parallel: sign-up hashes a password).
std::vector<Account> MakeAccounts(std::uint16_t port, unsigned count, const std::string& secret) {
    // The vector gets its full size here and is never resized, so the workers can write their
    // elements without a lock: each element belongs to the one worker that drew its index.
    std::vector<Account> accounts(count);
    std::atomic<unsigned> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            // Each draw of next yields a different index, so no account is made twice. Every
            // worker ends on a draw at or past count, which leaves next at count + 8.
            for (unsigned i; (i = next++) < count;) {
                Account& a = accounts[i];
                // Name and password depend on the index alone: account 2 is "bench2" with
                // "pw-15851" (2 * 7919 + 13). Repeated calls on one database, as in the runs
                // behind nginx, therefore ask for the same accounts.
                a.name = "bench" + std::to_string(i);
                a.password = "pw-" + std::to_string(i * 7919 + 13);
                // The signature covers the plain name and password, while the form carries the
                // password escaped.
                const std::string signup =
                    "name=" + a.name + "&nick=Bench" + std::to_string(i) +
                    "&password=" + UrlEncode(a.password) +
                    "&kills=0&deaths=1&score=0&coins=0&email=" + a.name +
                    "%40example.com&multiemail=1&emailVerification=1&uIP=127.0.0.1&hash=" +
                    RequestSignature::Sign(a.name + a.password, secret);
                // The sign-up's reply is not looked at. The sign-in that follows decides whether
                // the account can be used, whether it was made just now or by an earlier call.
                Exchange(port, FormPost(port, "kt_Register.php", signup));
                const auto login = Exchange(
                    port, FormPost(port, "kt_Login.php",
                                   "name=" + a.name + "&password=" + UrlEncode(a.password)));
                if (login && login->find("success") != std::string::npos) {
                    // The session token follows the 15 fields of the record line.
                    std::vector<std::string> fields;
                    // Splits at the bars: "a|b|c" gives "a" and "b" in the loop, and the push
                    // after it adds "c", which has no bar behind it.
                    std::size_t start = 0;
                    for (std::size_t bar; (bar = login->find('|', start)) != std::string::npos;
                         start = bar + 1)
                        fields.push_back(login->substr(start, bar - start));
                    fields.push_back(login->substr(start));
                    // Index 15 is the sixteenth field, so a shorter reply leaves the token empty
                    // instead of reading past the end.
                    if (fields.size() > 15) a.token = fields[15];
                }
            }
        });
    for (auto& w : workers)
        w.join();
    return accounts;
}

// Account i's record save (the game's typ 1 request).
std::string SaveRequest(std::uint16_t port, const Account& a, std::size_t i,
                        const std::string& secret) {
    // The kill count sets the accounts apart (account 3 sends kills=1003) but stays the same each
    // time the prepared request is repeated. The signature covers only the name, so it needs no
    // renewal; the token is escaped because it travels as a form value.
    return FormPost(port, "kt_DataBase.php",
                    "kills=" + std::to_string(1000 + i) +
                        "&deaths=7&score=12&Life=5&CheckMessage=0&name=" + a.name + "&typ=1&hash=" +
                        RequestSignature::Sign(a.name, secret) + "&session=" + UrlEncode(a.token));
}

// A scenario measured twice: as fast as it goes, and at its target rate.
struct Row {
    // The label in the table's first column.
    std::string scenario;
    LoadResult most, paced;
    // The offered rate of the paced run, printed beside the rate that was really served.
    double rate;
};

Row Measure(const std::string& scenario, std::uint16_t port,
            const std::vector<std::string>& requests, LoadClient::Options options, double rate) {
    // The options are a copy, so changing the rate here does not reach the caller's next scenario.
    // Both runs use the same requests, warm-up and duration, one after the other, and differ only
    // in the rate.
    Row row{scenario, {}, {}, rate};
    // Progress goes to stderr, so that stdout holds nothing but the table.
    std::cerr << "running " << scenario << std::endl;
    options.rate = 0;
    row.most = LoadClient::Run(port, requests, options);
    options.rate = rate;
    row.paced = LoadClient::Run(port, requests, options);
    return row;
}

// The machine's load when the run started: other work on it moves every figure.
std::string LoadAverage() {
    // The first two numbers of the file are the averages over one and five minutes. If it cannot
    // be read both strings stay empty and the result is "unknown".
    std::ifstream file("/proc/loadavg");
    std::string one, five;
    file >> one >> five;
    return one.empty() ? "unknown" : one + " " + five;
}

void PrintTable(const std::vector<Row>& rows, unsigned connections, const std::string& load) {
    // The column widths here must match the heading, the rule and the row format below, or the
    // Markdown table no longer lines up.
    std::printf(
        "%u keep-alive connections on loopback, %u cores, load average %s at the start;\n"
        "most/s: as fast as replies come; offered/s: requests sent on a fixed schedule,\n"
        "latency counted from the scheduled time; p50/p99 in ms; errors over both runs\n\n",
        connections, std::thread::hardware_concurrency(), load.c_str());
    std::printf("| %-28s | %9s | %6s | %6s | %9s | %9s | %6s | %6s | %6s |\n", "scenario", "most/s",
                "p50", "p99", "offered/s", "served/s", "p50", "p99", "errors");
    std::printf(
        "|------------------------------|-----------|--------|--------|-----------|-----------|----"
        "----|--------|"
        "--------|\n");
    // The latencies of the two runs stay apart, because only the paced ones count from a schedule,
    // while their errors are added: 2 in the first and 3 in the second print as 5. The cast gives
    // printf the exact type that %llu asks for.
    for (const Row& r : rows)
        std::printf("| %-28s | %9.0f | %6.2f | %6.2f | %9.0f | %9.0f | %6.2f | %6.2f | %6llu |\n",
                    r.scenario.c_str(), r.most.RequestsPerSecond(), r.most.p50Ms, r.most.p99Ms,
                    r.rate, r.paced.RequestsPerSecond(), r.paced.p50Ms, r.paced.p99Ms,
                    static_cast<unsigned long long>(r.most.errors + r.paced.errors));
}

std::string SignUpBody(const std::string& name, const std::string& password,
                       const std::string& secret) {
    // As in MakeAccounts, the signature is made over the unescaped password and the form carries
    // the escaped one.
    return "name=" + name + "&nick=N" + name + "&password=" + UrlEncode(password) +
           "&kills=0&deaths=1&score=0&coins=0&email=none&multiemail=1&emailVerification=1&uIP="
           "127.0.0.1&hash=" +
           RequestSignature::Sign(name + password, secret);
}

// A toffola-server on `dir`; the port once it listens, none when it did not start.
// The server's own limits apply (the per-address rate limit among them).
std::optional<std::uint16_t> StartServer(std::optional<ChildProcess>& process,
                                         const std::string& program,
                                         const std::filesystem::path& dir, unsigned threads,
                                         const std::string& secret,
                                         const std::vector<std::string>& extra) {
    // Port 0 lets the system choose, so the number has to come from the line the server prints.
    // The extra arguments go last, after the fixed ones.
    std::vector<std::string> argv{program,
                                  "--port",
                                  "0",
                                  "--bind",
                                  "127.0.0.1",
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--threads",
                                  std::to_string(threads),
                                  "--secret-key",
                                  secret};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // The folder must exist before the process starts, since the server's log is kept in it.
    std::filesystem::create_directories(dir);
    // The caller owns the process, which therefore outlives this call. Where the optional already
    // holds one, as on a restart, emplace destroys the old object first.
    process.emplace(argv, (dir / "server.log").string());
    const auto line = process->ReadLine(30'000);
    std::smatch m;
    if (!line || !std::regex_match(*line, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+))")))
        return std::nullopt;
    return static_cast<std::uint16_t>(std::stoi(m[1]));
}

// One line of the --attacks table: what the normal player measured, and the text the side load
// returned about itself.
struct AttackRow {
    std::string attack;
    LoadResult normal;
    std::string detail;
};

// The normal player: paced record saves over 64 connections from 64 addresses of their own
// (127.0.5.x, so that the per-address rate limit applies to each as to a player), while `during`
// runs (started before the measurement, stopped after it).
AttackRow MeasureDuring(const std::string& attack, std::uint16_t port,
                        const std::vector<std::string>& saves, LoadClient::Options options,
                        const std::function<std::string()>& during) {
    std::cerr << "running: " << attack << std::endl;
    // Written by the side thread and read only after join, so it needs no lock.
    std::string detail;
    // The side load runs on a thread of its own because LoadClient::Run blocks until its run is
    // over.
    std::thread side([&] { detail = during(); });
    // Never more connections than prepared saves, so each connection sends for an account of its
    // own. The options are a copy: the addresses added below do not pile up from one row to the
    // next.
    options.connections = std::min<unsigned>(64, static_cast<unsigned>(saves.size()));
    for (unsigned i = 0; i < options.connections; ++i)
        options.sources.push_back("127.0.5." + std::to_string(1 + i));
    const LoadResult normal = LoadClient::Run(port, saves, options);
    // Waits for the side load even when it outlasts the measurement, so that nothing of it runs on
    // into the next row.
    side.join();
    return {attack, normal, detail};
}

int RunAttacks(const std::string& server, const std::vector<std::string>& serverArgs,
               const std::filesystem::path& dir, unsigned threads, LoadClient::Options options,
               double saveRate) {
    // The same key is handed to the server and used to sign the requests; with two different keys
    // the signatures would not agree.
    const std::string secret = Toffola::Server::ServerConfig::kDefaultSecretKey;
    std::optional<ChildProcess> process;
    auto port = StartServer(process, server, dir, threads, secret, serverArgs);
    if (!port) {
        std::cerr << "toffola-server did not start; see " << (dir / "server.log") << "\n";
        return 1;
    }
    // Accounts 0 to 63 are the normal player's; the sign-in loads use all 256.
    const auto accounts = MakeAccounts(*port, 256, secret);
    std::vector<std::string> saves;
    // The port is part of every request, so this runs again after each restart. It empties the
    // list first: the size stays 64 and position i stays account i.
    const auto makeSaves = [&](std::uint16_t p) {
        saves.clear();
        for (std::size_t i = 0; i < 64; ++i)
            saves.push_back(
                FormPost(p, "kt_DataBase.php",
                         "kills=" + std::to_string(1000 + i) +
                             "&deaths=7&score=12&Life=5&CheckMessage=0&name=" + accounts[i].name +
                             "&typ=1&hash=" + RequestSignature::Sign(accounts[i].name, secret) +
                             "&session=" + UrlEncode(accounts[i].token)));
    };
    makeSaves(*port);
    options.rate = saveRate;
    // As long as a LoadClient run that does not reach maxRequests first: 6 s with the default 1 s
    // of warm-up and 5 s of measuring.
    const auto measured = options.warmup + options.duration;
    std::vector<AttackRow> rows;
    const auto wait = [&] { std::this_thread::sleep_for(measured); };

    // The baseline for the other rows: the same paced saves with a side function that returns at
    // once.
    rows.push_back(MeasureDuring("none", *port, saves, options, [] { return std::string(); }));

    rows.push_back(
        MeasureDuring("16 connections signing up a taken name", *port, saves, options, [&] {
            // All 16 connections come from one address, and not one of the normal player's, so
            // what the server counts per address for the flood stays apart from the player's own.
            AttackClient flood(
                *port, 16, [](unsigned) { return "127.0.0.66"; },
                [&](unsigned) {
                    // The name already belongs to account 0, and the password is a different one.
                    // The body is correctly signed, so a bad signature is not what makes the
                    // server turn it down.
                    return FormPost(*port, "kt_Register.php",
                                    SignUpBody(accounts[0].name, "other-pw", secret));
                });
            wait();
            // Stopped before the tally is read, so the text covers the whole flood.
            flood.Stop();
            return "replies: " + flood.TallyText();
        }));

    rows.push_back(
        MeasureDuring("16 connections guessing one account's password", *port, saves, options, [&] {
            // Account 200 is outside the 64 that save, so guesses at its password do not touch an
            // account of the normal player.
            const Account& victim = accounts[200];
            AttackClient guesses(
                *port, 16, [](unsigned) { return "127.0.0.67"; },
                [&](unsigned i) {
                    return FormPost(*port, "kt_Login.php",
                                    "name=" + victim.name + "&password=guess" + std::to_string(i));
                });
            // The owner's sign-ins start once the warm-up is over, so they fall in about the same
            // time as the measured saves.
            std::this_thread::sleep_for(options.warmup);
            // The owner signs in from their own address meanwhile, once every 100 ms.
            unsigned ok = 0, tries = 0;
            for (const auto until = std::chrono::steady_clock::now() + options.duration;
                 std::chrono::steady_clock::now() < until; ++tries) {
                // The owner uses the right password and an address other than the guessers', so a
                // failure here means that guesses from elsewhere get in the owner's way.
                const auto reply = AttackClient::Once(
                    *port, "127.0.0.68",
                    FormPost(*port, "kt_Login.php",
                             "name=" + victim.name + "&password=" + UrlEncode(victim.password)));
                if (reply && reply->find("success") != std::string::npos) ++ok;
                // The pause comes on top of the time each reply takes, so the default 5 s hold at
                // most about 50 tries; that is why the total is counted and printed too.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            guesses.Stop();
            return "owner signed in " + std::to_string(ok) + " of " + std::to_string(tries) +
                   "; guesses: " + guesses.TallyText();
        }));

    rows.push_back(
        MeasureDuring("4,200 slow connections from one address", *port, saves, options, [&] {
            // This function owns the returned descriptors. They stay open through all the probes
            // below, because the probes are to meet a server that still holds the slow
            // connections.
            std::vector<int> slow = AttackClient::OpenSlow(*port, "127.0.0.69", 4200);
            // 489 new connections from other addresses, one request each.
            unsigned failed = 0;
            for (unsigned i = 0; i < 489; ++i) {
                const auto reply =
                    AttackClient::Once(*port, "127.0.3." + std::to_string(1 + i % 250),
                                       "GET /kt_Init.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                // A reply without a bar counts as failed just like no reply, so an error text is
                // not mistaken for the real answer.
                if (!reply || reply->find('|') == std::string::npos) ++failed;
            }
            for (int fd : slow)
                ::close(fd);
            return std::to_string(failed) + " of 489 new connections from other addresses failed";
        }));

    // 256 players from 256 addresses signing in again and again as the game's refresh does, four
    // times a second each (a rate the server carries with a warm cache even on a busy machine):
    // first with the credential cache warm (every account signed in a moment ago), then right
    // after a restart, when every first sign-in needs a password hash.
    const auto signIns = [&](unsigned warmupMs) {
        // The warm-up is copied because it is a parameter of the outer lambda and gone by the time
        // this one runs. The rest is held by reference, so the port is read when the load starts
        // and is the new one after a restart.
        return [&, warmupMs] {
            AttackClient refresh(
                *port, 256, [](unsigned i) { return "127.0.4." + std::to_string(1 + i % 250); },
                [&](unsigned i) {
                    // The index goes straight into accounts, so the number of connections here
                    // must not exceed the 256 accounts made above.
                    return FormPost(*port, "kt_Login.php",
                                    "name=" + accounts[i].name +
                                        "&password=" + UrlEncode(accounts[i].password));
                },
                std::chrono::milliseconds(250));
            std::this_thread::sleep_for(std::chrono::milliseconds(warmupMs) + options.duration);
            refresh.Stop();
            // A copy that is not const, since the lookup of "13" below uses operator[]; the count
            // in front of it keeps that lookup from adding an entry.
            auto tally = refresh.Tally();
            std::uint64_t signedIn = 0, other = 0;
            for (const auto& [body, count] : tally)
                (body.rfind("success", 0) == 0 ? signedIn : other) += count;
            return std::to_string(signedIn) + " sign-ins answered, " + std::to_string(other) +
                   " other replies (" + std::to_string(tally.count("13") ? tally["13"] : 0) +
                   " busy)";
        };
    };
    rows.push_back(MeasureDuring("256 players signing in, warm cache", *port, saves, options,
                                 signIns(static_cast<unsigned>(options.warmup.count()))));
    // Right after a restart, alone (what the start itself costs) and with the players.
    auto cold = options;
    // Without a warm-up the first moments after the start are measured as well, and those are what
    // these two rows are for. The copy leaves the options of the other rows alone.
    cold.warmup = std::chrono::milliseconds(0);
    // Each of the two rows gets a restart of its own; otherwise the second would meet a server
    // that the first had already warmed up.
    for (const bool players : {false, true}) {
        process->Stop(SIGTERM, 20'000);
        // Same folder and same arguments as before, so the accounts and tokens from the start of
        // the run are used again instead of being made anew.
        port = StartServer(process, server, dir, threads, secret, serverArgs);
        if (!port) {
            std::cerr << "toffola-server did not start again; see " << (dir / "server.log") << "\n";
            return 1;
        }
        // The new process chose a new port, and the old requests still name the former one.
        makeSaves(*port);
        rows.push_back(players ? MeasureDuring("the same right after a restart", *port, saves, cold,
                                               signIns(0))
                               : MeasureDuring("none, right after a restart", *port, saves, cold,
                                               [] { return std::string(); }));
    }
    process->Stop(SIGTERM, 20'000);

    std::printf(
        "normal player: %.0f paced record saves a second over 64 connections; p50/p99 in "
        "ms, latency from the scheduled time; load average %s at the end\n\n",
        saveRate, LoadAverage().c_str());
    std::printf("| %-48s | %8s | %8s | %6s | %s\n", "attack", "p50", "p99", "errors", "detail");
    std::printf(
        "|--------------------------------------------------|----------|----------|------"
        "--|-------\n");
    for (const auto& r : rows)
        std::printf("| %-48s | %8.2f | %8.2f | %6llu | %s\n", r.attack.c_str(), r.normal.p50Ms,
                    r.normal.p99Ms, static_cast<unsigned long long>(r.normal.errors),
                    r.detail.c_str());
    return 0;
}

// /proc figures of a running process: resident memory in KiB and open file descriptors.
struct ProcessSample {
    // Stays -1 when the process's status cannot be read or has no such line.
    long rssKiB = -1;
    // Stays -1 when the folder of descriptors cannot be opened, which keeps "unknown" apart from a
    // true 0.
    long openFiles = -1;
};

ProcessSample Sample(int pid) {
    ProcessSample sample;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) sample.rssKiB = std::stol(line.substr(6));
    std::error_code ec;
    // With the error code given, a process that is gone does not throw here. Each entry of this
    // folder is one open descriptor, so their number is the count.
    std::filesystem::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", ec);
    if (!ec) sample.openFiles = std::distance(fds, std::filesystem::directory_iterator());
    return sample;
}

int RunSoak(const std::string& server, const std::vector<std::string>& serverArgs,
            const std::filesystem::path& dir, unsigned threads, LoadClient::Options options,
            double rate, unsigned minutes) {
    const std::string secret = Toffola::Server::ServerConfig::kDefaultSecretKey;
    std::optional<ChildProcess> process;
    // The further arguments reach the server here, so a soak can run on another database.
    const auto port = StartServer(process, server, dir, threads, secret, serverArgs);
    if (!port) {
        std::cerr << "toffola-server did not start; see " << (dir / "server.log") << "\n";
        return 1;
    }
    const auto accounts = MakeAccounts(*port, 256, secret);
    // Per 16 connections: 8 saves, 3 refresh sign-ins, one each of the rest.
    std::vector<std::pair<std::string, std::string>> kinds;  // name, request
    std::vector<std::string> requests;
    // 256 accounts make 16 full rounds of the switch: 128 saves, 48 refresh sign-ins and 16 of
    // each of the other five kinds. Request i belongs to account i, and as there are as many
    // connections as requests, each connection repeats one request.
    for (unsigned i = 0; i < 256; ++i) {
        const Account& a = accounts[i];
        const std::string sig = RequestSignature::Sign(a.name, secret);
        std::string kind, request;
        switch (i % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
                kind = "record save";
                request = FormPost(*port, "kt_DataBase.php",
                                   "kills=" + std::to_string(1000 + i) +
                                       "&deaths=7&score=12&Life=5&CheckMessage=0&name=" + a.name +
                                       "&typ=1&hash=" + sig + "&session=" + UrlEncode(a.token));
                break;
            case 8:
            case 9:
            case 10:
                kind = "refresh sign-in";
                request = FormPost(*port, "kt_Login.php",
                                   "name=" + a.name + "&password=" + UrlEncode(a.password));
                break;
            case 11:
                kind = "ranking";
                request = FormPost(*port, "kt_Ranking.php", "top=100");
                break;
            case 12:
                kind = "statistics";
                request = FormPost(*port, "kt_RequestUser.php", "type=3");
                break;
            case 13:
                kind = "kt_Init";
                request = "GET /kt_Init.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
                break;
            case 14:
                kind = "time";
                request = "GET /gettime.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
                break;
            default:
                kind = "new support ticket";  // signed with the author's nick
                request = FormPost(
                    *port, "kt_Support.php",
                    "type=1&name=Bench" + std::to_string(i) +
                        "&title=Lost&content=" + UrlEncode("My level\nis gone | again") +
                        "&hash=" + RequestSignature::Sign("Bench" + std::to_string(i), secret) +
                        "&session=" + UrlEncode(a.token));
                break;
        }
        // The first round holds every kind at least once, so checking those 16 requests is enough.
        if (i < 16) kinds.emplace_back(kind, request);
        requests.push_back(request);
    }
    // Each kind answered as it should once before the soak (the soak counts any 200 reply
    // without "error" in it).
    for (const auto& [kind, request] : kinds) {
        const auto reply = Exchange(*port, request);
        std::cerr << kind << ": " << (reply ? reply->substr(0, 60) : "<no reply>") << "\n";
        if (!reply || reply->find("error") != std::string::npos) return 1;
    }
    options.marker = "";
    options.refusal = "error";
    options.rate = rate;
    // No warm-up, as the slices follow one another and every second of the soak should be counted.
    options.warmup = std::chrono::milliseconds(0);
    // Takes the place of --seconds. The request bound still applies to each slice: 2,000 a second
    // for 30 s is 60,000, far below the default of 20,000,000.
    options.duration = std::chrono::seconds(30);
    options.connections = 256;
    // One address a player, as the server's per-address limits see players.
    options.sources.clear();
    for (unsigned i = 0; i < options.connections; ++i)
        options.sources.push_back("127.0." + std::to_string(6 + i / 250) + "." +
                                  std::to_string(1 + i % 250));
    // Two slices of 30 s make a minute: --soak 10 gives 20.
    const unsigned slices = minutes * 2;
    // The starting point for the comparison, taken when the accounts exist and each kind has been
    // answered once, so their cost is not mistaken for growth.
    const ProcessSample start = Sample(process->pid());
    std::printf(
        "soak: %u minutes of mixed load, %.0f requests a second offered over 256 connections "
        "(8/16 saves, 3/16 refresh sign-ins, ranking, statistics, kt_Init, time, new tickets); "
        "load average %s\n\n",
        minutes, rate, LoadAverage().c_str());
    std::printf("| %6s | %9s | %7s | %7s | %6s | %8s | %10s |\n", "minute", "served/s", "p50",
                "p99", "errors", "RSS MiB", "open files");
    std::printf("|--------|-----------|---------|---------|--------|----------|------------|\n");
    std::printf("| %6.1f | %9s | %7s | %7s | %6s | %8.1f | %10ld |\n", 0.0, "-", "-", "-", "-",
                start.rssKiB / 1024.0, start.openFiles);
    // When stdout goes to a file or a pipe it is buffered in blocks; flushing after each row lets
    // a run of hours be followed as it goes.
    std::fflush(stdout);
    ProcessSample last = start;
    std::uint64_t errors = 0;
    for (unsigned slice = 1; slice <= slices; ++slice) {
        // Blocks for the slice, so the sample after it is taken between two loads and compares
        // with the samples of the other slices.
        const LoadResult result = LoadClient::Run(*port, requests, options);
        last = Sample(process->pid());
        errors += result.errors;
        // The first column is the time since the start in minutes: slice 3 prints 1.5.
        std::printf("| %6.1f | %9.0f | %7.2f | %7.2f | %6llu | %8.1f | %10ld |\n", slice / 2.0,
                    result.RequestsPerSecond(), result.p50Ms, result.p99Ms,
                    static_cast<unsigned long long>(result.errors), last.rssKiB / 1024.0,
                    last.openFiles);
        std::fflush(stdout);
    }
    // No exit status within 20 s becomes -1, which fails the test below like any other status but
    // 0.
    const int status = process->Stop(SIGTERM, 20'000).value_or(-1);
    std::printf("\nerrors %llu; server exit status %d; load average %s at the end\n",
                static_cast<unsigned long long>(errors), status, LoadAverage().c_str());
    // Growth is not judged here: the exit code tells only of errors and of how the server ended,
    // and memory and open files are left for the reader of the table.
    return errors == 0 && status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load test of toffola-server and an nginx ceiling on loopback"};
    std::string server = TOFFOLA_SERVER_BINARY;
    std::string nginx = "/usr/sbin/nginx";
    unsigned seconds = 5, warmupMs = 1000, serverThreads = 4, clientThreads = 4;
    // The connection and request bounds are parsed straight into this; threads, duration and
    // warm-up go through plain numbers first and are copied in after parsing.
    LoadClient::Options options;
    bool skipNginx = false;
    std::string sqliteSync = "NORMAL";
    // Both are requests a second over all connections. The soak and the attacks replace the save
    // rate by 2,000 unless it was given.
    double saveRate = 20'000, refreshRate = 30'000;
    app.add_option("--server", server, "toffola-server program")->capture_default_str();
    app.add_option("--nginx", nginx, "nginx program")->capture_default_str();
    app.add_option("--seconds", seconds, "Measured seconds per scenario")
        ->check(CLI::Range(1u, 60u))
        ->capture_default_str();
    app.add_option("--warmup-ms", warmupMs, "Unmeasured start of each scenario")
        ->check(CLI::Range(0u, 10'000u));
    app.add_option("--connections", options.connections, "Keep-alive connections")
        ->check(CLI::Range(1u, 4096u))
        ->capture_default_str();
    app.add_option("--server-threads", serverThreads, "Worker threads of toffola-server")
        ->capture_default_str();
    app.add_option("--client-threads", clientThreads, "Threads of the load client")
        ->capture_default_str();
    app.add_option("--max-requests", options.maxRequests, "Request bound per scenario")
        ->capture_default_str();
    app.add_option("--save-rate", saveRate, "Offered record saves a second")->capture_default_str();
    app.add_option("--refresh-rate", refreshRate,
                   "Offered refresh sign-ins (and nginx requests) a second")
        ->capture_default_str();
    app.add_flag("--no-nginx", skipNginx, "Leave out the nginx ceiling");
    app.add_option("--sqlite-sync", sqliteSync, "SQLite synchronous mode of the server")
        ->check(CLI::IsMember({"NORMAL", "FULL"}))
        ->capture_default_str();
    std::string postgres;
    app.add_option("--postgres", postgres,
                   "Also measure record saves on this PostgreSQL database (libpq URL)");
    // Read only in the PostgreSQL part below, so without --postgres the list has no effect.
    std::vector<unsigned> processes;
    app.add_option("--processes", processes,
                   "With --postgres: also measure saves through nginx (the deployment's config) "
                   "in front of this many processes (a list: 1,2,4)")
        ->delimiter(',')
        ->check(CLI::Range(1u, 16u));
    bool attacks = false;
    // Passed on by both --attacks and --soak; the ordinary scenarios start their servers with
    // fixed arguments.
    std::vector<std::string> serverArgs;
    app.add_option("--server-arg", serverArgs,
                   "A further argument for toffola-server in the --attacks runs (repeatable)");
    app.add_flag("--attacks", attacks,
                 "Measure a normal player during hostile loads instead (uses --save-rate, "
                 "2,000 a second unless given)");
    // 0 means that no soak was asked for; the option itself accepts 1 to 600.
    unsigned soakMinutes = 0;
    app.add_option("--soak", soakMinutes,
                   "Minutes of mixed load with memory and open files sampled (uses --save-rate "
                   "as the total rate, 2,000 a second unless given)")
        ->check(CLI::Range(1u, 600u));
    // Returns from main on a bad argument or on --help, so nothing has been started or created by
    // then.
    CLI11_PARSE(app, argc, argv);
    options.threads = clientThreads;
    options.duration = std::chrono::seconds(seconds);
    options.warmup = std::chrono::milliseconds(warmupMs);

    // Read before any server or client starts, so it shows the machine's other work and not this
    // test's.
    const std::string loadAtStart = LoadAverage();
    // An array and not a pointer to a literal, because mkdtemp writes the folder's final name over
    // the X characters.
    char dirTemplate[] = "/tmp/toffola-load-XXXXXX";
    if (!::mkdtemp(dirTemplate)) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    const std::filesystem::path dir = dirTemplate;
    // Takes precedence when --attacks is given as well: one run does one or the other.
    if (soakMinutes > 0) {
        // Asks whether the option was given and not what its value is, so an explicit --save-rate
        // 20000 is kept even though it equals the default.
        if (app.count("--save-rate") == 0) saveRate = 2'000;
        const int status =
            RunSoak(server, serverArgs, dir, serverThreads, options, saveRate, soakMinutes);
        std::filesystem::remove_all(dir);
        return status;
    }
    if (attacks) {
        if (app.count("--save-rate") == 0) saveRate = 2'000;
        const int status = RunAttacks(server, serverArgs, dir, serverThreads, options, saveRate);
        std::filesystem::remove_all(dir);
        return status;
    }
    const std::string secret = Toffola::Server::ServerConfig::kDefaultSecretKey;
    std::vector<Row> rows;
    // A player a connection, each from an address of its own, as the server's per-address
    // connection cap sees players (and as nginx in front spreads them over its processes).
    for (unsigned i = 0; i < options.connections; ++i)
        options.sources.push_back("127.0." + std::to_string(10 + i / 250) + "." +
                                  std::to_string(1 + i % 250));

    {
        // Unlike in the --attacks runs, the rate limit is turned off and the connection cap
        // raised, so the figures show the server's speed and not its limits. The block ends this
        // server before the next scenario starts another.
        ChildProcess backend(
            {server, "--port", "0", "--bind", "127.0.0.1", "--data-dir", (dir / "data").string(),
             "--threads", std::to_string(serverThreads), "--rate-limit", "0", "--max-connections",
             "100000", "--secret-key", secret, "--sqlite-sync", sqliteSync},
            (dir / "server.log").string());
        const auto line = backend.ReadLine(30'000);
        std::smatch m;
        if (!line ||
            !std::regex_match(*line, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+))"))) {
            std::cerr << "toffola-server did not start; see " << (dir / "server.log") << "\n";
            return 1;
        }
        const auto port = static_cast<std::uint16_t>(std::stoi(m[1]));
        const auto accounts = MakeAccounts(port, options.connections, secret);
        // Only reported, not enforced: with fewer sign-ins than accounts the run goes on, and
        // saves with an empty token show up in the figures.
        const auto signedIn = std::count_if(accounts.begin(), accounts.end(),
                                            [](const Account& a) { return !a.token.empty(); });
        std::cerr << signedIn << " of " << accounts.size() << " accounts signed in\n";

        std::vector<std::string> saves, refreshes;
        // One save and one sign-in for each connection, in the order of the accounts, so
        // connection i always acts for account i.
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            const Account& a = accounts[i];
            saves.push_back(SaveRequest(port, a, i, secret));
            refreshes.push_back(FormPost(port, "kt_Login.php",
                                         "name=" + a.name + "&password=" + UrlEncode(a.password)));
        }
        rows.push_back(
            Measure("record save (SQLite " + sqliteSync + ")", port, saves, options, saveRate));
        rows.push_back(Measure("refresh sign-in (SQLite)", port, refreshes, options, refreshRate));
        // Every save was committed: the server stops cleanly.
        if (backend.Stop(SIGTERM, 20'000) != 0)
            std::cerr << "toffola-server did not stop cleanly\n";
    }

    if (!postgres.empty()) {
        // The SQLite row's settings (an older build has no more), on the other database.
        const std::vector<std::string> fast{
            "--db", postgres, "--rate-limit", "0", "--max-connections", "100000"};
        std::optional<ChildProcess> backend;
        // A folder of its own, so that the log and data of the SQLite run are not reused.
        const auto port = StartServer(backend, server, dir / "pg", serverThreads, secret, fast);
        if (!port) {
            std::cerr << "toffola-server on PostgreSQL did not start; see " << (dir / "pg") << "\n";
            return 1;
        }
        const auto accounts = MakeAccounts(*port, options.connections, secret);
        std::vector<std::string> saves;
        for (std::size_t i = 0; i < accounts.size(); ++i)
            saves.push_back(SaveRequest(*port, accounts[i], i, secret));
        rows.push_back(Measure("record save (PostgreSQL)", *port, saves, options, saveRate));
        // Stopped before the runs behind nginx, so that it does not share the machine and the
        // database with them.
        backend->Stop(SIGTERM, 20'000);
        for (const unsigned count : processes) {
            // The processes share the database and the session key; nginx (the deployment's
            // config) spreads client addresses over them, so the connections come from many.
            std::vector<std::optional<ChildProcess>> group(count);
            std::vector<std::uint16_t> ports;
            for (unsigned p = 0; p < count; ++p) {
                // Each process has its own folder, but all get the same key file, so a token
                // issued by one is good at the others. The server now sees connections from nginx
                // instead of from the clients, hence the proxy option and the raised bound per
                // address.
                auto args = fast;
                args.insert(args.end(), {"--session-key-file", (dir / "session.key").string(),
                                         "--trusted-proxy", "127.0.0.1",
                                         "--max-connections-per-address", "100000"});
                const auto started = StartServer(group[p], server, dir / ("p" + std::to_string(p)),
                                                 serverThreads, secret, args);
                if (!started) {
                    std::cerr << "toffola-server " << p << " did not start\n";
                    return 1;
                }
                ports.push_back(*started);
            }
            // Needs the ports of all the processes, so it comes after the loop that starts them.
            Toffola::Server::Testing::NginxFront front(dir / "front", ports, serverThreads);
            if (!front.Started()) {
                std::cerr << front.Why() << "\n";
                // Gives up the remaining process counts only; the nginx ceiling is still measured
                // and the rows so far are still printed.
                break;
            }
            // Signs in again through nginx, so the saves carry tokens issued by this group. The
            // accounts have the same names as in the run before.
            const auto viaFront = MakeAccounts(front.port(), options.connections, secret);
            std::vector<std::string> frontSaves;
            for (std::size_t i = 0; i < viaFront.size(); ++i)
                frontSaves.push_back(SaveRequest(front.port(), viaFront[i], i, secret));
            rows.push_back(
                Measure("record save (PostgreSQL, " + std::to_string(count) + " behind nginx)",
                        front.port(), frontSaves, options, saveRate));
            // The next count uses the same folders again, from p0 up, so this group has to be down
            // before then.
            for (auto& process : group)
                process->Stop(SIGTERM, 20'000);
        }
    }

    if (!skipNginx) {
        const auto root = dir / "nginx";
        std::filesystem::create_directories(root / "www");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before nginx is started.
        std::ofstream(root / "www" / "success.txt") << "success";
        // nginx workers may run as another user: let them reach the file.
        using std::filesystem::perms;
        // mkdtemp makes the folder for its owner alone. Execute permission lets other users pass
        // through it by name without listing it.
        std::filesystem::permissions(dir,
                                     perms::owner_all | perms::group_exec | perms::others_exec);
        for (const auto& path : {root, root / "www"})
            std::filesystem::permissions(path, perms::owner_all | perms::group_read |
                                                   perms::group_exec | perms::others_read |
                                                   perms::others_exec);
        std::filesystem::permissions(
            root / "www" / "success.txt",
            perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
        const std::uint16_t port = FreeLoopbackPort();
        // "daemon off" keeps nginx as the child that is started and stopped here. The high
        // keepalive_requests stops it from closing connections in mid-run. nginx refuses a POST to
        // a static file with 405; the error_page line turns that into a 200 with the file itself,
        // so the posts get "success" back.
        std::ofstream(root / "nginx.conf")
            << "daemon off;\nworker_processes " << serverThreads << ";\npid "
            << (root / "nginx.pid").string() << ";\nerror_log " << (root / "error.log").string()
            << ";\n"
            << "events { worker_connections 4096; }\n"
            << "http {\n  access_log off;\n  keepalive_requests 100000000;\n  keepalive_timeout "
               "60s;\n"
            << "  client_body_temp_path " << (root / "body").string() << ";\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n    root "
            << (root / "www").string() << ";\n"
            << "    error_page 405 =200 $uri;\n  }\n}\n";
        // Prefix, error log and configuration all point into the temporary folder, so the system's
        // own nginx setup is neither read nor written.
        ChildProcess web({nginx, "-p", root.string(), "-e", (root / "error.log").string(), "-c",
                          (root / "nginx.conf").string()},
                         (root / "stderr.log").string());
        if (WaitUntilListening(port, std::chrono::seconds(10))) {
            // The same form posts as the save scenario, answered from a static file.
            std::vector<std::string> posts;
            for (unsigned i = 0; i < options.connections; ++i)
                posts.push_back(FormPost(
                    port, "success.txt",
                    "kills=" + std::to_string(1000 + i) +
                        "&deaths=7&score=12&Life=5&CheckMessage=0&name=bench" + std::to_string(i) +
                        "&typ=1&hash=0123456789abcdef0123456789abcdef&session=x"));
            rows.push_back(
                Measure("nginx static file (ceiling)", port, posts, options, refreshRate));
        } else {
            std::cerr << "nginx did not start; see " << root << "\n";
        }
        // SIGQUIT asks nginx for a graceful stop, in which its workers finish open requests;
        // SIGTERM would be its fast one.
        web.Stop(SIGQUIT, 10'000);
    }

    // Printed once at the end, so the progress lines of the scenarios do not break up the table.
    PrintTable(rows, options.connections, loadAtStart);
    std::filesystem::remove_all(dir);
    return 0;
}
