// main.cpp: inkworm-rank: `serve` runs the rank service, `bench` measures one, `seed` fills a
// database with benchmark players.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "game/util/sha1_tool.hpp"
#include "server/bench_driver.hpp"
#include "server/http_server.hpp"
#include "server/rank_api.hpp"
#include "server/rank_service.hpp"

namespace {

using namespace inkworm::rank;

constexpr const char* kUsage =
    "usage:\n"
    "  inkworm-rank serve --listen HOST:PORT --db DB [--salt HEX40] [--web DIR]\n"
    "      [--threads N] [--max-connections N] [--max-connections-per-address N]\n"
    "      [--request-timeout-ms MS]\n"
    "      [--address-limit RATE/BURST|off] [--player-limit RATE/BURST|off]\n"
    "      [--level-pace SECONDS/BURST|off] [--allow-origin ORIGIN]... [--counts-refresh-ms MS]\n"
    "      [--db-timeout-ms MS]\n"
    "    DB is sqlite:FILE or a postgresql:// URL. The salt defaults to the game's\n"
    "    (INKWORM_SHA1_SALT or the built-in one).\n"
    "  inkworm-rank bench --url http://HOST:PORT --players P --seconds S\n"
    "      [--connections C] [--threads T] [--salt HEX40] [--phase posts|reads|health]\n"
    "      [--open-at FRACTION]   (after the peak, the load offered at FRACTION of it; 0.8)\n"
    "  inkworm-rank seed --db DB --players P\n";

int Fail(const std::string& message) {
    std::cerr << "inkworm-rank: " << message << "\n" << kUsage;
    return 2;
}

bool ToLong(const std::string& text, long long min, long long max, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || v < min || v > max) return false;
    out = v;
    return true;
}

// A fraction in 0..1 ("0.8").
bool ToFraction(const std::string& text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !(v >= 0) || v > 1) return false;
    out = v;
    return true;
}

bool ParsePace(const std::string& text, LevelPace& pace) {
    if (text == "off") {
        pace.enabled = false;
        return true;
    }
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    char* end = nullptr;
    const std::string seconds = text.substr(0, slash);
    const double s = std::strtod(seconds.c_str(), &end);
    long long burst = 0;
    if (seconds.empty() || *end || !(s >= 0) || s > 86400 ||
        !ToLong(text.substr(slash + 1), 0, 1000000, burst))
        return false;
    // The burst is the room a level needs to rise at all: under one step, none ever would.
    if (s > 0 && burst < 1) return false;
    pace = LevelPace{s, static_cast<std::int32_t>(burst), true};
    return true;
}

int Serve(const std::vector<std::string>& args) {
    HttpOptions http;
    http.salt = inkworm::SHA1Tool::SALT();
    std::string db;
    LevelPace pace;
    long long refreshMs = 1000;
    long long dbTimeoutMs = 5000;
    bool originGiven = false;
    bool listenGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Fail(a + " needs a value");
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--listen") {
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || !ToLong(v.substr(colon + 1), 0, 65535, n))
                return Fail("--listen needs HOST:PORT");
            http.host = v.substr(0, colon);
            http.port = static_cast<std::uint16_t>(n);
            listenGiven = true;
        } else if (a == "--db") {
            db = v;
        } else if (a == "--salt") {
            if (!IsSaltText(v)) return Fail("--salt must be 40 lower-case hex digits");
            http.salt = v;
        } else if (a == "--web") {
            http.webDir = v;
        } else if (a == "--threads" && ToLong(v, 1, 256, n)) {
            http.threads = static_cast<int>(n);
        } else if (a == "--max-connections" && ToLong(v, 1, 1000000, n)) {
            http.maxConnections = static_cast<std::size_t>(n);
        } else if (a == "--max-connections-per-address" && ToLong(v, 1, 1000000, n)) {
            http.maxConnectionsPerAddress = static_cast<std::size_t>(n);
        } else if (a == "--request-timeout-ms" && ToLong(v, 1, 3600000, n)) {
            http.requestTimeout = std::chrono::milliseconds(n);
        } else if (a == "--counts-refresh-ms" && ToLong(v, 10, 3600000, n)) {
            refreshMs = n;
        } else if (a == "--db-timeout-ms" && ToLong(v, 100, 3600000, n)) {
            dbTimeoutMs = n;
        } else if (a == "--address-limit") {
            if (!ParseRateLimit(v, http.perAddress))
                return Fail("--address-limit: RATE/BURST or off");
        } else if (a == "--player-limit") {
            if (!ParseRateLimit(v, http.perPlayer))
                return Fail("--player-limit: RATE/BURST or off");
        } else if (a == "--level-pace") {
            if (!ParsePace(v, pace))
                return Fail("--level-pace: SECONDS/BURST (BURST at least 1) or off");
        } else if (a == "--allow-origin") {
            if (!originGiven) http.allowedOrigins.clear();
            originGiven = true;
            http.allowedOrigins.push_back(v);
        } else {
            return Fail("unknown option or bad value: " + a + " " + v);
        }
    }
    if (!listenGiven) return Fail("serve needs --listen HOST:PORT");
    if (db.empty()) return Fail("serve needs --db sqlite:FILE or --db postgresql://...");
    try {
        auto service = std::make_unique<RankService>(
            RankStore::Open(db, http.threads, std::chrono::milliseconds(dbTimeoutMs)), pace,
            std::chrono::milliseconds(refreshMs), kGatheredReadThreads,
            std::chrono::milliseconds(dbTimeoutMs / 2));
        auto server = std::make_unique<HttpServer>(http, *service);
        std::printf("inkworm-rank: listening on http://%s:%u\n", http.host.c_str(), server->port());
        std::fflush(stdout);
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

int Bench(const std::vector<std::string>& args) {
    BenchOptions o;
    o.salt = inkworm::SHA1Tool::SALT();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Fail(a + " needs a value");
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--url") {
            o.url = v;
        } else if (a == "--players" && ToLong(v, 1, 1000000000, n)) {
            o.players = n;
        } else if (a == "--seconds" && ToLong(v, 1, 600, n)) {
            o.seconds = static_cast<double>(n);
        } else if (a == "--connections" && ToLong(v, 1, 10000, n)) {
            o.connections = static_cast<int>(n);
        } else if (a == "--threads" && ToLong(v, 1, 256, n)) {
            o.threads = static_cast<int>(n);
        } else if (a == "--salt" && IsSaltText(v)) {
            o.salt = v;
        } else if (a == "--open-at" && ToFraction(v, o.openAt)) {
        } else if (a == "--phase" && (v == "posts" || v == "reads" || v == "health")) {
            o.phase = v;
        } else {
            return Fail("unknown option or bad value: " + a + " " + v);
        }
    }
    return RunBench(o);
}

int Seed(const std::vector<std::string>& args) {
    std::string db;
    long long players = 0;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--db") {
            db = args[i + 1];
        } else if (args[i] == "--players" && ToLong(args[i + 1], 1, 1000000000, players)) {
        } else {
            return Fail("unknown option or bad value: " + args[i]);
        }
    }
    if (db.empty() || players == 0 || args.size() % 2) return Fail("seed needs --db and --players");
    try {
        auto store = RankStore::Open(db, 0);
        store->Seed(players, [](std::int64_t i) {
            return std::make_pair(BenchPlayerId(i), BenchPlayerLevel(i));
        });
    } catch (const std::exception& e) {
        std::cerr << "inkworm-rank: " << e.what() << "\n";
        return 1;
    }
    std::printf("inkworm-rank: %lld benchmark players stored\n", players);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Fail("a command is needed");
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "serve") return Serve(args);
    if (command == "bench") return Bench(args);
    if (command == "seed") return Seed(args);
    if (command == "--help" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    return Fail("unknown command " + command);
}
