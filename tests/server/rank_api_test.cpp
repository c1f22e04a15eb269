// rank_api_test.cpp: the service's HTTP API against the real inkworm-rank on 127.0.0.1, on a
// real SQLite file and on a real PostgreSQL cluster that the test starts itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "server/static_files.hpp"
#include "tests/server/postgres_cluster.hpp"
#include "tests/server/server_process.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;

// Makes a new folder and leaves its removal to the caller: SqliteBackend does it in its
// destructor, the tests of web files at their end.
std::filesystem::path TempFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "inkworm-rank-XXXXXX").string();
    if (!mkdtemp(dir.data())) throw std::runtime_error("mkdtemp failed");
    return dir;
}

// A fresh SQLite file per server.
std::string Lower(std::string s) {
    // tolower is undefined for a negative char, hence the step through unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Hands out database files in one folder that goes away with the object, so it must outlive the
// servers that use them.
class SqliteBackend {
  public:
    SqliteBackend() : dir_(TempFolder()) {}
    ~SqliteBackend() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Only names a file that does not exist yet: r1.db, then r2.db.
    std::string NewDb() {
        return "sqlite:" + (dir_ / ("r" + std::to_string(++n_) + ".db")).string();
    }

  private:
    std::filesystem::path dir_;
    int n_ = 0;
};

// Starts the cluster on the first call and keeps it for the whole run, since initdb is slow. A
// failed start is remembered too: later tests get the same reason without trying again. `reason`
// has to be declared first, as starting the cluster writes to it.
PostgresCluster* SharedCluster(std::string& why) {
    static std::string reason;
    static std::unique_ptr<PostgresCluster> cluster = PostgresCluster::Start(reason);
    why = reason;
    return cluster.get();
}

// Runs each test once per store. SetUp sets either `cluster_` or `sqlite_` from the parameter, and
// NewDb picks the store by which one is there.
class ApiTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "postgres") {
            std::string why;
            cluster_ = SharedCluster(why);
            // Skipping in SetUp keeps the test body from running, so NewDb is not reached with
            // both pointers null.
            if (!cluster_) GTEST_SKIP() << "PostgreSQL suite skipped: " << why;
        } else {
            sqlite_ = std::make_unique<SqliteBackend>();
        }
    }
    // Each call gives an empty store, even on the shared cluster. The exact player counts in the
    // tests depend on that.
    std::string NewDb() { return cluster_ ? cluster_->NewDatabase() : sqlite_->NewDb(); }
    // A server with the limits out of the way unless a test names them.
    std::unique_ptr<RankServer> Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--address-limit", "off", "--player-limit", "off"};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<RankServer>(NewDb(), args);
    }

    // Not owned: the cluster belongs to SharedCluster and outlives the fixture.
    PostgresCluster* cluster_ = nullptr;
    std::unique_ptr<SqliteBackend> sqlite_;
};

// Sends a signed level and returns the answer as JSON. Parsing is told not to throw, so a body
// that is not JSON first shows up as a failed status check with its text.
nlohmann::json Post(std::uint16_t port, const std::string& player, long long level,
                    int expectStatus = 200) {
    HttpResult r = Http(port, "POST", "/v1/progress", ProgressBody(player, level),
                        {{"Content-Type", "application/json"}});
    EXPECT_EQ(r.status, expectStatus) << r.body;
    return nlohmann::json::parse(r.body, nullptr, false);
}

nlohmann::json Rank(std::uint16_t port, const std::string& player, int expectStatus = 200) {
    HttpResult r = Http(port, "GET", "/v1/rank?player=" + player);
    EXPECT_EQ(r.status, expectStatus) << r.body;
    return nlohmann::json::parse(r.body, nullptr, false);
}

// Checks the place a player is given: `playersAhead` is the number of strictly higher levels plus
// one, so the best player gets 1 and not 0.
TEST_P(ApiTest, RanksFollowTheStoredLevels) {
    auto server = Start();
    const auto port = server->port();
    EXPECT_EQ(Http(port, "GET", "/v1/health").status, 200);

    // Levels 5, 10, 10, 3: the figures after all four are in.
    const int levels[] = {5, 10, 10, 3};
    // All four go in before any read, because each new player can change the others' figures.
    for (int i = 0; i < 4; ++i) Post(port, PlayerId(i), levels[i]);
    struct Case {
        int player;
        long long allPlayers, playersAhead, level;
    } cases[] = {
        {0, 4, 3, 5},   // two players above: H - 1 = 2
        {1, 4, 1, 10},  // nobody above
        {2, 4, 1, 10},  // a tie is not "above"
        {3, 4, 4, 3},
    };
    // Sorted, the levels are 10, 10, 5, 3. Level 5 has two above it and gets 3, each 10 has none
    // and gets 1, and level 3 has three above it and gets 4.
    for (const auto& c : cases) {
        auto answer = Rank(port, PlayerId(c.player));
        EXPECT_EQ(answer["allPlayers"], c.allPlayers) << c.player;
        EXPECT_EQ(answer["playersAhead"], c.playersAhead) << c.player;
        EXPECT_EQ(answer["level"], c.level) << c.player;
    }

    // A level only rises: a lower one is accepted and changes nothing.
    auto lower = Post(port, PlayerId(1), 2);
    EXPECT_EQ(lower["level"], 10);
    EXPECT_EQ(lower["playersAhead"], 1);
    // A rise moves the player past the others and is answered with the new place.
    auto rise = Post(port, PlayerId(3), 11);
    // Level 11 is now the highest, so player 3 gets 1, and player 1 with 10 drops from 1 to 2. The
    // total stays 4, because a second post by a known id adds no player.
    EXPECT_EQ(rise["allPlayers"], 4);
    EXPECT_EQ(rise["playersAhead"], 1);
    EXPECT_EQ(Rank(port, PlayerId(1))["playersAhead"], 2);

    // Asking about an id that never posted is a 404, not a place at the bottom.
    Rank(port, PlayerId(99), 404);
}

// The inner scope ends the first server before the second opens the same database, so what the
// second answers can only come from the store. Level 3 has one player above it, which gives 2.
TEST_P(ApiTest, LevelsSurviveARestart) {
    // Taken once and used for both servers. The fixture's Start would give the second one a new,
    // empty store.
    const std::string db = NewDb();
    {
        RankServer server(db, {"--player-limit", "off"});
        Post(server.port(), PlayerId(1), 7);
        Post(server.port(), PlayerId(2), 3);
    }
    RankServer again(db, {"--player-limit", "off"});
    auto answer = Rank(again.port(), PlayerId(2));
    EXPECT_EQ(answer["allPlayers"], 2);
    EXPECT_EQ(answer["playersAhead"], 2);
    EXPECT_EQ(answer["level"], 3);
}

// Sends many malformed posts for one known player, then checks that its stored level and the
// number of players are as before.
TEST_P(ApiTest, BadInputIsRefusedWithAReasonAndCostsNothing) {
    auto server = Start();
    const auto port = server->port();
    const std::string player = PlayerId(7);
    Post(port, player, 4);

    const std::string good = ProgressBody(player, 9);
    const std::string otherSig = ProgressBody(player, 8);
    // Joins the player and level 9 of one body to the signature made for level 8. Each half is
    // well formed, so the mismatch between them is the one thing left to refuse. This relies on
    // ProgressBody writing "sig" after the other members.
    const std::string wrongSig =
        good.substr(0, good.find("\"sig\"")) + otherSig.substr(otherSig.find("\"sig\""));
    // Most rows break one rule and keep the rest valid. 2147483648 is one past 2^31-1, and 4194305
    // is one past the highest level stored. The oversized body is the good one with its closing
    // brace cut off and 1100 characters of padding added, which alone exceed 1024 bytes.
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"upper-case id", ProgressBody("0123456789ABCDEF0123456789ABCDEF", 3)},
        {"short id", ProgressBody("0123", 3)},
        {"level 0", ProgressBody(player, 0)},
        {"negative level", ProgressBody(player, -5)},
        {"level past 2^31-1", ProgressBody(player, 2147483648LL)},
        {"level past the highest stored", ProgressBody(player, 4194305)},
        {"fractional level",
         R"({"player":")" + player + R"(","level":9.5,"sig":")" + std::string(40, 'a') + "\"}"},
        {"level as text",
         R"({"player":")" + player + R"(","level":"9","sig":")" + std::string(40, 'a') + "\"}"},
        {"signature of another level", wrongSig},
        {"short signature", R"({"player":")" + player + R"(","level":9,"sig":"abc"})"},
        {"missing signature", R"({"player":")" + player + R"(","level":9})"},
        {"not JSON", "player=1&level=2"},
        {"a JSON array", "[1,2,3]"},
        {"empty body", ""},
        {"body over 1 KiB",
         good.substr(0, good.size() - 1) + ",\"pad\":\"" + std::string(1100, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        HttpResult r =
            Http(port, "POST", "/v1/progress", c.body, {{"Content-Type", "application/json"}});
        EXPECT_EQ(r.status, 400) << c.what << ": " << r.body;
        auto json = nlohmann::json::parse(r.body, nullptr, false);
        // The object check must come first, since indexing any other kind of JSON value by name
        // can throw. A missing "error" reads as null and fails the string check.
        EXPECT_TRUE(json.is_object() && json["error"].is_string() &&
                    !json["error"].get<std::string>().empty())
            << c.what << ": " << r.body;
    }
    // Tells apart three refusals: a known path with a bad or missing id is 400, a known path with
    // the wrong method is 405, and an unknown path is 404.
    struct Query {
        const char* what;
        std::string method, target;
        int status;
    } queries[] = {
        {"rank without a player", "GET", "/v1/rank", 400},
        {"rank of a bad id", "GET", "/v1/rank?player=../../etc", 400},
        {"progress by GET", "GET", "/v1/progress", 405},
        {"an unknown API path", "GET", "/v1/nothing", 404},
    };
    for (const auto& q : queries)
        EXPECT_EQ(Http(port, q.method, q.target).status, q.status) << q.what;

    // Nothing above changed the stored player, and the service still answers.
    auto answer = Rank(port, player);
    // Several refused bodies carried level 9 for this player, so 4 shows that none was stored. A
    // count of 1 shows that the malformed ids made no players either.
    EXPECT_EQ(answer["level"], 4);
    EXPECT_EQ(answer["allPlayers"], 1);
    // The same level that was refused with bad signatures goes through with a right one.
    EXPECT_EQ(Post(port, player, 9)["level"], 9);
}

// A level above the pace is cut down to what the pace allows and still answered with 200, not
// refused.
TEST_P(ApiTest, ALevelCannotRiseFasterThanLevelsArePlayed) {
    // One level an hour, five ahead of the pace: a fresh id reaches level 6 at most for now.
    auto server = Start({"--level-pace", "3600/5"});
    const auto port = server->port();
    // A new id starts at level 1 and may run five ahead, so 100 is stored as 6. Posting again at
    // once changes nothing, because the next level is an hour away.
    EXPECT_EQ(Post(port, PlayerId(1), 100)["level"], 6);
    EXPECT_EQ(Post(port, PlayerId(1), 100)["level"], 6);
    EXPECT_EQ(Post(port, PlayerId(2), 4)["level"], 4);
    EXPECT_EQ(Post(port, PlayerId(2), 5)["level"], 5);
    // Levels 4 and 5 were under the ceiling and were kept as sent. 7 is over it and becomes 6:
    // smaller steps earn no more room than one big jump.
    EXPECT_EQ(Post(port, PlayerId(2), 7)["level"], 6);
    EXPECT_EQ(Rank(port, PlayerId(1))["level"], 6);
}

// In "0.001/5" the first number is tokens per second and the second the burst. Each block has its
// own server and switches the other limit off, so a 429 can come only from the limit under test.
TEST_P(ApiTest, RateLimitsPerAddressAndPerPlayer) {
    // No refill to speak of (one token in 1000 s), so the counts are exact by construction.
    {
        RankServer server(NewDb(), {"--address-limit", "0.001/5", "--player-limit", "off"});
        // Five requests empty the bucket and the sixth is refused. At 0.001 tokens a second, one
        // token takes 1 / 0.001 = 1000 s.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Http(server.port(), "GET", "/v1/health").status, 200);
        HttpResult r = Http(server.port(), "GET", "/v1/health");
        EXPECT_EQ(r.status, 429);
        EXPECT_NE(r.body.find("\"error\""), std::string::npos);
        // The next token is 1000 s away, and the client is told so.
        EXPECT_EQ(r.headers["retry-after"], "1000");
    }
    {
        RankServer server(NewDb(), {"--address-limit", "off", "--player-limit", "0.001/3"});
        // Reads of an id cost its reader only: anyone who knows the id reading it many times
        // leaves the owner's posts untouched.
        Post(server.port(), PlayerId(1), 2);
        // 25 reads are far more than the burst of 3. If they drew on the player's bucket, the
        // posts below would be refused.
        for (int i = 0; i < 25; ++i) Rank(server.port(), PlayerId(1));
        // Levels 3 and 4, which together with the first post use up the three tokens. The next
        // post, with level 9, is the fourth.
        for (int i = 0; i < 2; ++i) Post(server.port(), PlayerId(1), 3 + i);
        // Sent with Http and not Post because the headers of the answer are needed too.
        HttpResult refused =
            Http(server.port(), "POST", "/v1/progress", ProgressBody(PlayerId(1), 9),
                 {{"Content-Type", "application/json"}});
        EXPECT_EQ(refused.status, 429);
        EXPECT_FALSE(refused.headers["retry-after"].empty());
        // The refused 9 was not stored: the level is still that of the last accepted post.
        EXPECT_EQ(Rank(server.port(), PlayerId(1))["level"], 4);
        // Another player has a bucket of its own and is not held back by the first one's empty
        // one.
        EXPECT_EQ(Post(server.port(), PlayerId(2), 3)["allPlayers"], 2);
    }
}

// The parameter becomes the end of the test's name, as in
// Stores/ApiTest.LevelsSurviveARestart/sqlite. GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// The HTTP layer does not depend on the store: these run on SQLite.
class HttpLayerTest : public testing::Test {
  protected:
    // A member, so it is destroyed after the servers that the test bodies hold as locals, and
    // their files stay in place while they run.
    SqliteBackend backend_;
};

// Checks that the time limit covers the request as a whole: steady progress, one byte at a time,
// does not extend it.
TEST_F(HttpLayerTest, ATricklingClientIsDropped) {
    RankServer server(backend_.NewDb(), {"--request-timeout-ms", "1000"});
    RawConnection c(server.port());
    ASSERT_TRUE(c.connected());
    const std::string request =
        "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(40, 'x') +
        "\r\n\r\n";
    // One byte every 100 ms would take over 7 s; the server's deadline for the whole request is
    // 1 s, so it must close the connection before the request is complete.
    bool dropped = false;
    for (char ch : request) {
        // A drop can show in two ways: this send fails, or the read below sees the connection
        // close. Either one counts.
        if (!c.Send(std::string(1, ch))) {
            dropped = true;
            break;
        }
        bool closed = false;
        // Waiting for a close also serves as the 100 ms pause between bytes.
        std::string got = c.ReadUntilClosed(100ms, &closed);
        // The server may say something before it closes, but a 200 would mean that it served the
        // request.
        EXPECT_EQ(got.find("200 OK"), std::string::npos);
        if (closed) {
            dropped = true;
            break;
        }
    }
    EXPECT_TRUE(dropped) << "the whole request went through byte by byte";
    // The service still serves others.
    EXPECT_EQ(Http(server.port(), "GET", "/v1/health").status, 200);
}

// Checks a setting that the service must turn down before it serves anyone, by the exit status of
// the process.
TEST_F(HttpLayerTest, APaceThatNoLevelCouldRiseUnderIsRefusedAtStart) {
    // A burst under one level leaves no room to rise: every player would stay at level 1.
    for (const char* pace : {"1/0", "2/0"}) {
        // The program is run directly here, because the expected result is that it ends with
        // status 2 and not that it listens.
        auto child = Child::Start({RankBinary(), "serve", "--listen", "127.0.0.1:0", "--db",
                                   backend_.NewDb(), "--level-pace", pace},
                                  true);
        EXPECT_EQ(child->Wait(), 2) << pace;
    }
    // No pace at all stays allowed.
    RankServer unpaced(backend_.NewDb(), {"--level-pace", "0/0"});
    EXPECT_EQ(Http(unpaced.port(), "GET", "/v1/health").status, 200);
}

// Another origin still gets its answer, only without the header that lets a browser show it to the
// page. The preflight must name the origin, the method and the header that a JSON post needs.
TEST_F(HttpLayerTest, CorsAnswersTheGamesOrigin) {
    RankServer server(backend_.NewDb(), {"--allow-origin", "http://game.example"});
    const auto port = server.port();
    HttpResult mine = Http(port, "GET", "/v1/health", {}, {{"Origin", "http://game.example"}});
    EXPECT_EQ(mine.headers["access-control-allow-origin"], "http://game.example");
    HttpResult other = Http(port, "GET", "/v1/health", {}, {{"Origin", "http://evil.example"}});
    EXPECT_EQ(other.headers.count("access-control-allow-origin"), 0u);
    HttpResult preflight = Http(port, "OPTIONS", "/v1/progress", {},
                                {{"Origin", "http://game.example"},
                                 {"Access-Control-Request-Method", "POST"},
                                 {"Access-Control-Request-Headers", "content-type"}});
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.headers["access-control-allow-origin"], "http://game.example");
    EXPECT_NE(preflight.headers["access-control-allow-methods"].find("POST"), std::string::npos);
    // Header names are case-insensitive, so the server may spell this one either way.
    EXPECT_NE(Lower(preflight.headers["access-control-allow-headers"]).find("content-type"),
              std::string::npos);
}

// Covers which type each file gets, that a client's copy can be checked by its tag, and which
// paths do not lead to a file.
TEST_F(HttpLayerTest, ServesTheWebBuildWithTypesAndRevalidation) {
    const auto web = TempFolder();
    const auto outside = TempFolder();
    auto write = [](const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    write(web / "index.html", "<!doctype html><title>game</title>");
    // The length must be given, because the text begins with a zero byte and would otherwise end
    // there as an empty string.
    write(web / "inkworm.wasm", std::string("\0asm", 4));
    write(web / "inkworm.js", "var x = 1;");
    write(web / "manifest.webmanifest", "{}");
    write(outside / "secret.txt", "secret");
    // A link inside the served folder to a real file outside it. It is requested below and must
    // not be followed.
    std::filesystem::create_symlink(outside / "secret.txt", web / "link.txt");

    RankServer server(backend_.NewDb(), {"--web", web.string()});
    const auto port = server.port();
    struct Case {
        std::string path, type;
    } cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html", "text/html; charset=utf-8"},
        {"/inkworm.wasm", "application/wasm"},
        {"/inkworm.js", "text/javascript; charset=utf-8"},
        {"/manifest.webmanifest", "application/manifest+json"},
    };
    for (const auto& c : cases) {
        HttpResult r = Http(port, "GET", c.path);
        EXPECT_EQ(r.status, 200) << c.path;
        EXPECT_EQ(r.headers["content-type"], c.type) << c.path;
        EXPECT_EQ(r.headers["cache-control"], "no-cache") << c.path;
        // An assertion, since the next request sends this tag back and would prove nothing with an
        // empty one.
        ASSERT_FALSE(r.headers["etag"].empty()) << c.path;
        HttpResult again = Http(port, "GET", c.path, {}, {{"If-None-Match", r.headers["etag"]}});
        EXPECT_EQ(again.status, 304) << c.path;
        EXPECT_TRUE(again.body.empty()) << c.path;
    }
    EXPECT_EQ(Http(port, "GET", "/inkworm.wasm").body, std::string("\0asm", 4));
    // "/link.txt" points to a file that exists, and "/a/../index.html" would name one if its dots
    // were folded. Their 404 is therefore a refusal, not just a missing file. "%2e%2e" is ".."
    // once decoded.
    for (const char* path :
         {"/../", "/%2e%2e/secret.txt", "/link.txt", "/missing.js", "/a/../index.html"})
        EXPECT_EQ(Http(port, "GET", path).status, 404) << path;
    // The path is that of a file which exists, so the method is what is refused.
    EXPECT_EQ(Http(port, "POST", "/index.html").status, 405);
    // The API lives beside the files.
    EXPECT_EQ(Http(port, "GET", "/v1/health").status, 200);
    std::error_code ec;
    std::filesystem::remove_all(web, ec);
    std::filesystem::remove_all(outside, ec);
}

// The build leaves name.br and name.gz beside each compressible file: a client gets the twin of
// the best coding it takes, with its encoding (a validator of its own, so caches keep the
// bodies apart), a client taking neither the file itself, and a twin older than its file (a
// rebuilt file, a stale twin) is never sent. Every file carries the page's policy.
TEST_F(HttpLayerTest, ServesTheBuildsTwinsByTheCodingsAClientTakes) {
    const auto web = TempFolder();
    auto write = [](const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    // The twins hold plain words and not compressed data. The server is expected to send their
    // bytes as they are, so the body alone tells which file was picked.
    write(web / "inkworm.js", "var page = 1;");
    write(web / "inkworm.js.gz", "gzip bytes of the page");
    write(web / "inkworm.js.br", "brotli bytes of the page");
    write(web / "sw.js", "self.x = 1;");
    write(web / "sw.js.gz", "gzip bytes of the worker");
    write(web / "index.html", "<!doctype html><title>new</title>");
    write(web / "index.html.gz", "gzip bytes of an older page");
    write(web / "index.html.br", "brotli bytes of an older page");
    // Times are set by hand from one reference, because the twins of index.html were written after
    // it and would otherwise look fresh. They end up an hour older than their page, while those of
    // inkworm.js keep their later times.
    const auto now = std::filesystem::last_write_time(web / "inkworm.js");
    for (const char* twin : {"index.html.gz", "index.html.br"})
        std::filesystem::last_write_time(web / twin, now - std::chrono::hours(1));
    std::filesystem::last_write_time(web / "index.html", now);

    RankServer server(backend_.NewDb(), {"--web", web.string()});
    const auto port = server.port();
    // Builds the request headers: the codings a client takes and, when a tag is given, the
    // condition that asks for a 304.
    auto taking = [](const std::string& codings, const std::string& tag = "") {
        std::map<std::string, std::string> headers{{"Accept-Encoding", codings}};
        if (!tag.empty()) headers["If-None-Match"] = tag;
        return headers;
    };
    struct Case {
        const char* path;
        const char* accepts;
        const char* body;
        const char* encoding;  // "" for the file itself
    };
    // With equal weights br wins, whatever the order in the header. With gzip at 1 and br at 0.5
    // the client's weights decide, and a weight of 0 rules a coding out. A missing br twin falls
    // back to gzip, and with both twins stale the page itself is sent.
    const Case cases[] = {
        {"/inkworm.js", "gzip, deflate, br", "brotli bytes of the page", "br"},
        {"/inkworm.js", "gzip;q=1, br;q=0.5", "gzip bytes of the page", "gzip"},
        {"/inkworm.js", "gzip", "gzip bytes of the page", "gzip"},
        {"/inkworm.js", "br;q=0, gzip;q=0", "var page = 1;", ""},
        {"/sw.js", "br, gzip", "gzip bytes of the worker", "gzip"},  // no brotli twin
        {"/", "br, gzip", "<!doctype html><title>new</title>", ""},  // stale twins
    };
    // Filled by the loop below and used after it to compare the tags of different bodies.
    std::map<std::string, std::string> tags;  // validator by body
    for (const Case& c : cases) {
        HttpResult r = Http(port, "GET", c.path, {}, taking(c.accepts));
        const std::string what = std::string(c.path) + " taking " + c.accepts;
        EXPECT_EQ(r.status, 200) << what;
        EXPECT_EQ(r.body, c.body) << what;
        EXPECT_EQ(r.headers.count("content-encoding") ? r.headers["content-encoding"] : "",
                  c.encoding)
            << what;
        // Expected on the uncompressed answers too: a cache must know that another client could
        // get a different body for the same path.
        EXPECT_EQ(r.headers["vary"], "Accept-Encoding") << what;
        // The expected text comes from the server's own function, so this checks that the policy
        // is sent with every file, not what it says.
        EXPECT_EQ(r.headers["content-security-policy"], inkworm::rank::PagePolicy()) << what;
        ASSERT_FALSE(r.headers["etag"].empty()) << what;
        // emplace keeps the first tag seen for a body. Two rows get the gzip page, so the second
        // of them checks that the same body has the same tag again.
        const auto [known, fresh] = tags.emplace(r.body, r.headers["etag"]);
        EXPECT_EQ(known->second, r.headers["etag"]) << what;
        // Each validator revalidates its own body only.
        EXPECT_EQ(Http(port, "GET", c.path, {}, taking(c.accepts, r.headers["etag"])).status, 304)
            << what;
    }
    std::set<std::string> distinct;
    for (const auto& [body, tag] : tags) distinct.insert(tag);
    // The set drops repeated tags, so it is smaller than the map as soon as two of the five bodies
    // share one.
    EXPECT_EQ(distinct.size(), tags.size()) << "two bodies share a validator";
    const std::string brTag = tags["brotli bytes of the page"];
    // The tag is valid for the path, but it belongs to the brotli body. A client that takes only
    // gzip must get the full gzip answer, since a 304 would confirm a body it cannot read.
    EXPECT_EQ(Http(port, "GET", "/inkworm.js", {}, taking("gzip", brTag)).status, 200);
    std::error_code ec;
    std::filesystem::remove_all(web, ec);
}

}  // namespace
}  // namespace rank_test
