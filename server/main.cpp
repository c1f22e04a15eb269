// main.cpp: inkworm-rank: `serve` runs the rank service, `bench` measures one, `seed` fills a
// database with benchmark players.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "game/util/sha1_tool.hpp"
#include "server/bench_driver.hpp"
#include "server/http_server.hpp"
#include "server/rank_api.hpp"
#include "server/rank_service.hpp"

namespace {

using namespace inkworm::rank;

// Turns the command line into one of three runs. main takes the first argument off as the command
// and passes the rest to that command's function, which declares its options, reads them, checks
// the required ones and only then opens a database, binds a socket or starts a load run. The
// option callbacks write straight into the local settings and return an empty string to accept a
// value, or the reason for refusing it. Serve and Seed return 1 when an exception ends them; a
// missing or unknown command gives 2.
constexpr const char* kUsage =
    "usage: inkworm-rank serve --listen HOST:PORT --db DB [options]\n"
    "       inkworm-rank bench --url http://HOST:PORT [options]\n"
    "       inkworm-rank seed --db DB --players P\n"
    "(inkworm-rank COMMAND --help lists a command's options)\n";

// Returns the exit status as well as printing, so that a caller can report and leave in one
// statement.
int Fail(const std::string& message) {
    std::cerr << "inkworm-rank: " << message << "\n" << kUsage;
    return 2;
}

std::string Quoted(std::string_view text) {
    return engine::CommandLine::Quoted(text);
}

// A fraction in 0..1 ("0.8").
bool ToFraction(std::string_view text, double& out) {
    // strtod reads up to a terminating zero, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // Text left over after the number ("0.8x") leaves end short of the terminator and is refused.
    // The test is !(v >= 0) rather than v < 0 so that "nan", for which both comparisons are false,
    // is refused too. On refusal, out keeps its value.
    if (copy.empty() || *end || !(v >= 0) || v > 1) return false;
    out = v;
    return true;
}

// An option whose value is a whole number of milliseconds within bounds.
engine::TakeValue Milliseconds(std::chrono::milliseconds& out, long long min, long long max) {
    // The target is captured by reference and must outlive the reading of the command line; the
    // bounds are copied, since the parameters are gone once this function returns.
    return [&out, min, max](std::string_view v) {
        long long n = 0;
        std::string why = engine::CommandLine::ReadWholeNumber(v, min, max, n);
        // Stored only when the number was accepted, so a refused value leaves the default in
        // place.
        if (why.empty()) out = std::chrono::milliseconds(n);
        return why;
    };
}

// Accepts "off" or SECONDS/BURST: "30/5" splits at the slash into 30 seconds and a burst of 5,
// with the pace enabled. "off" clears only the enabled flag, and a refused text leaves pace
// untouched.
bool ParsePace(std::string_view text, LevelPace& pace) {
    if (text == "off") {
        pace.enabled = false;
        return true;
    }
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    char* end = nullptr;
    const std::string seconds(text.substr(0, slash));
    const double s = std::strtod(seconds.c_str(), &end);
    long long burst = 0;
    // The empty check is needed for "/5": strtod then reads nothing and end already points at the
    // terminator, which looks like a complete number. The upper bound of 1000000 on the burst
    // keeps the later cast to 32 bits exact.
    if (seconds.empty() || *end || !(s >= 0) || s > 86400 ||
        !engine::CommandLine::ReadWholeNumber(text.substr(slash + 1), 0, 1000000, burst).empty())
        return false;
    // The burst is the room a level needs to rise at all: under one step, none ever would.
    if (s > 0 && burst < 1) return false;
    pace = LevelPace{s, static_cast<std::int32_t>(burst), true};
    return true;
}

// Blocks for the life of the service. The order matters: the store is opened first, the service
// takes it over, and the server is built last because it keeps a reference to the service.
int Serve(const std::vector<std::string>& args) {
    HttpOptions http;
    // Set before the options are read, so that a --salt on the command line replaces it.
    http.salt = inkworm::SHA1Tool::SALT();
    std::string db;
    LevelPace pace;
    std::chrono::milliseconds refresh(1000), dbTimeout(5000);
    bool originGiven = false;
    engine::CommandLine line("inkworm-rank serve", {"--listen HOST:PORT --db DB [options]"});
    line.Option({"--listen", "HOST:PORT",
                 "the address to listen on; port 0 takes a free one (the start line names it)",
                 [&http](std::string_view v) -> std::string {
                     // The last colon is the one that splits, so a host with colons of its own
                     // stays whole: "::1:8080" gives the host "::1" and the port 8080.
                     const auto colon = v.rfind(':');
                     if (colon == std::string_view::npos) return Quoted(v) + " is not HOST:PORT";
                     if (colon == 0)
                         return Quoted(v) +
                                " names no host (127.0.0.1 for this machine only, "
                                "0.0.0.0 for every address)";
                     long long port = 0;
                     const std::string why =
                         engine::CommandLine::ReadWholeNumber(v.substr(colon + 1), 0, 65535, port);
                     // Returning here, before either field is assigned, keeps host and port from
                     // being half updated. The bound of 65535 makes the cast below exact.
                     if (!why.empty()) return "the port " + why;
                     http.host = std::string(v.substr(0, colon));
                     http.port = static_cast<std::uint16_t>(port);
                     return "";
                 }})
        .Text("--db", "DB", db, "sqlite:FILE or a postgresql:// URL")
        .Option({"--salt", "HEX40",
                 "the signatures' salt (else INKWORM_SHA1_SALT or the game's built-in one)",
                 [&http](std::string_view v) -> std::string {
                     if (!IsSaltText(std::string(v))) return "must be 40 lower-case hex digits";
                     http.salt = std::string(v);
                     return "";
                 }})
        .Option({"--web", "DIR", "also serve the game's page from DIR",
                 [&http](std::string_view v) -> std::string {
                     std::error_code error;
                     // With the error_code overload, a path that cannot be examined counts as no
                     // folder instead of throwing out of the callback.
                     if (!std::filesystem::is_directory(std::string(v), error))
                         return Quoted(v) + " is not a folder";
                     http.webDir = std::string(v);
                     return "";
                 }})
        .Number("--threads", "N", 1, 256, http.threads, "threads answering requests")
        .Number("--max-connections", "N", 1, 1000000, http.maxConnections,
                "open connections at most")
        .Number("--max-connections-per-address", "N", 1, 1000000, http.maxConnectionsPerAddress,
                "open connections from one address at most")
        .Option({"--request-timeout-ms", "MS", "how long a request may take to arrive",
                 Milliseconds(http.requestTimeout, 1, 3600000)})
        .Option({"--counts-refresh-ms", "MS", "how often the level counts are read again",
                 Milliseconds(refresh, 10, 3600000)})
        .Option({"--db-timeout-ms", "MS", "the deadline of each round trip to the database",
                 Milliseconds(dbTimeout, 100, 3600000)})
        .Option({"--address-limit", "RATE/BURST",
                 "requests per second and burst per address, or off",
                 [&http](std::string_view v) -> std::string {
                     return ParseRateLimit(std::string(v), http.perAddress)
                                ? ""
                                : Quoted(v) + " is not RATE/BURST or off";
                 }})
        .Option({"--player-limit", "RATE/BURST", "requests per second and burst per player, or off",
                 [&http](std::string_view v) -> std::string {
                     return ParseRateLimit(std::string(v), http.perPlayer)
                                ? ""
                                : Quoted(v) + " is not RATE/BURST or off";
                 }})
        .Option({"--level-pace", "SECONDS/BURST",
                 "how fast a player's level may rise (BURST at least 1), or off",
                 [&pace](std::string_view v) -> std::string {
                     return ParsePace(v, pace)
                                ? ""
                                : Quoted(v) + " is not SECONDS/BURST (BURST at least 1) or off";
                 }})
        .Option({"--allow-origin", "ORIGIN",
                 "a page origin allowed to call the service from a browser (may repeat)",
                 [&http, &originGiven](std::string_view v) {
                     // The first --allow-origin drops the default "*", which would otherwise go on
                     // allowing any page; later ones only add. Giving A and then B leaves exactly
                     // A and B.
                     if (!originGiven) http.allowedOrigins.clear();
                     originGiven = true;
                     http.allowedOrigins.emplace_back(v);
                     return std::string();
                 },
                 true});
    // Any outcome but Run ends the command here, before a database or a socket is touched.
    const auto outcome = line.Read(args);
    if (outcome != engine::CommandLine::Outcome::Run)
        return engine::CommandLine::ExitStatus(outcome);
    // Host and port have defaults, so their values cannot tell whether the option was there.
    // Without this check the service would start on a free port nobody asked for.
    if (!line.Given("--listen")) return line.Refuse("--listen", "is needed");
    if (!line.Given("--db"))
        return line.Refuse("--db", "is needed (sqlite:FILE or a postgresql:// URL)");
    try {
        // With the default timeout of 5000 ms the store gets 5000 and the service 2500.
        auto service =
            std::make_unique<RankService>(RankStore::Open(db, http.threads, dbTimeout), pace,
                                          refresh, kGatheredReadThreads, dbTimeout / 2);
        // Declared outside the inner try so that it lives on after that block and can be destroyed
        // after the service.
        std::unique_ptr<HttpServer> server;
        // The constructor binds at once, so an address in use shows up here and is reported with
        // the host and port. Its other failures, such as an open-file limit that is too low, take
        // the same path.
        try {
            server = std::make_unique<HttpServer>(http, *service);
        } catch (const std::exception& e) {
            std::cerr << "inkworm-rank: cannot listen on " << http.host << ":" << http.port << ": "
                      << e.what() << "\n";
            return 1;
        }
        // Asks the server for the port, since http.port is still 0 when a free one was requested.
        std::printf("inkworm-rank: listening on http://%s:%u\n", http.host.c_str(), server->port());
        // Output to a pipe is usually held in a buffer; without the flush, a program waiting for
        // this line to learn the port could wait until exit.
        std::fflush(stdout);
        // Returns after SIGINT or SIGTERM, once the open connections have drained or drainTimeout
        // has passed; no option here changes its default of 5000 ms.
        server->Run(true);
        // The writer's last answers are posted to the server's queue: stop it while that lives.
        service.reset();
        server.reset();
    } catch (const std::exception& e) {
        std::cerr << "inkworm-rank: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Only --url is required. The salt starts from the same source as in Serve, because the posts are
// signed with it and must match the service's. RunBench's result becomes the exit status.
int Bench(const std::vector<std::string>& args) {
    BenchOptions o;
    o.salt = inkworm::SHA1Tool::SALT();
    engine::CommandLine line("inkworm-rank bench", {"--url http://HOST:PORT [options]"});
    line.Option({"--url", "http://HOST:PORT", "the running service to load",
                 [&o](std::string_view v) -> std::string {
                     const auto colon = v.rfind(':');
                     if (v.rfind("http://", 0) != 0 || colon < 7 || colon + 1 >= v.size())
                         return Quoted(v) + " is not http://HOST:PORT";
                     o.url = std::string(v);
                     return "";
                 }})
        .Number("--players", "P", 1, 1000000000, o.players, "how many players to spread over")
        .Option({"--seconds", "S", "how long each phase runs",
                 [&o](std::string_view v) {
                     long long n = 0;
                     std::string why = engine::CommandLine::ReadWholeNumber(v, 1, 600, n);
                     // Read as a whole number from 1 to 600 and only then widened to the double
                     // the options hold.
                     if (why.empty()) o.seconds = static_cast<double>(n);
                     return why;
                 }})
        .Number("--connections", "C", 1, 10000, o.connections, "keep-alive connections")
        .Number("--threads", "T", 1, 256, o.threads, "threads driving them")
        .Option({"--salt", "HEX40", "the service's salt, to sign the posts",
                 [&o](std::string_view v) -> std::string {
                     if (!IsSaltText(std::string(v))) return "must be 40 lower-case hex digits";
                     o.salt = std::string(v);
                     return "";
                 }})
        .Option({"--open-at", "FRACTION",
                 "after the peak, the load offered at FRACTION of it (0.8; 0: the peak alone)",
                 [&o](std::string_view v) -> std::string {
                     return ToFraction(v, o.openAt) ? ""
                                                    : Quoted(v) + " is not a fraction from 0 to 1";
                 }})
        .Option({"--phase", "NAME", "posts, reads or health alone (else posts, then reads)",
                 [&o](std::string_view v) -> std::string {
                     if (v != "posts" && v != "reads" && v != "health")
                         return Quoted(v) + " is none of posts, reads, health";
                     o.phase = std::string(v);
                     return "";
                 }});
    const auto outcome = line.Read(args);
    if (outcome != engine::CommandLine::Outcome::Run)
        return engine::CommandLine::ExitStatus(outcome);
    if (!line.Given("--url")) return line.Refuse("--url", "is needed");
    return RunBench(o);
}

// Stores numbered benchmark players. The id and the level are both computed from the number alone,
// so no list of players is built here, however many are asked for.
int Seed(const std::vector<std::string>& args) {
    std::string db;
    long long players = 0;
    engine::CommandLine line("inkworm-rank seed", {"--db DB --players P"});
    line.Text("--db", "DB", db, "sqlite:FILE or a postgresql:// URL")
        .Number("--players", "P", 1, 1000000000, players, "how many benchmark players to store");
    const auto outcome = line.Read(args);
    if (outcome != engine::CommandLine::Outcome::Run)
        return engine::CommandLine::ExitStatus(outcome);
    // Checked in this order, so when both are absent the message names --db.
    for (const char* needed : {"--db", "--players"})
        if (!line.Given(needed)) return line.Refuse(needed, "is needed");
    try {
        // No threads answer requests here, so 0 stands where Serve passes its thread count.
        auto store = RankStore::Open(db, 0);
        store->Seed(players, [](std::int64_t i) {
            return std::make_pair(BenchPlayerId(i), BenchPlayerLevel(i));
        });
    } catch (const std::exception& e) {
        std::cerr << "inkworm-rank: " << e.what() << "\n";
        return 1;
    }
    // Reached only when Seed returned without throwing.
    std::printf("inkworm-rank: %lld benchmark players stored\n", players);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Fail("a command (serve, bench or seed) is needed");
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "serve") return Serve(args);
    if (command == "bench") return Bench(args);
    if (command == "seed") return Seed(args);
    // Help that was asked for goes to standard output with status 0, whereas Fail prints the same
    // text to standard error with status 2.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    return Fail(Quoted(command) + " is no command (serve, bench or seed)");
}
