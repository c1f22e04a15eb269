// http_conformance_test.cpp: the server's HTTP framing against RFC 9110 and 9112, one row per
// case over a raw socket: what answer arrives, what headers it carries, and whether the same
// connection still reads the next request where it starts (keep-alive not desynchronised) or
// is closed after a request whose length could not be trusted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "server/beast.hpp"
#include "tests/server/server_process.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;
namespace http = boost::beast::http;

struct Answer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits what arrived into answers with Beast's own response parser; `heads[i]` says the i-th
// answer was to a HEAD (its Content-Length names no body). Stops at the first bytes that do
// not start an answer; `rest` keeps them.
std::vector<Answer> ParseAnswers(const std::string& bytes, const std::vector<bool>& heads,
                                 std::string& rest) {
    std::vector<Answer> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        http::response_parser<http::string_body> parser;
        parser.eager(true);
        parser.skip(out.size() < heads.size() && heads[out.size()]);
        boost::beast::error_code ec;
        std::size_t used = 0;
        while (at + used < bytes.size() && !ec && !parser.is_done())
            used += parser.put(
                boost::asio::buffer(bytes.data() + at + used, bytes.size() - at - used), ec);
        if (ec == http::error::need_more && !parser.is_done()) ec = {};
        if (!parser.is_done() || ec) break;
        at += used;
        Answer a;
        const auto& res = parser.get();
        a.status = static_cast<int>(res.result_int());
        for (const auto& field : res)
            a.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
        a.body = res.body();
        out.push_back(std::move(a));
    }
    rest = bytes.substr(at);
    return out;
}

const std::string kHealth = "GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

class HttpConformanceTest : public testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir_.path() / "index.html") << "<!doctype html><title>game</title>";
        server_ = std::make_unique<RankServer>(
            "sqlite:" + (dir_.path() / "r.db").string(),
            std::vector<std::string>{"--web", dir_.path().string(), "--address-limit", "off",
                                     "--player-limit", "off"});
    }
    // Sends `bytes` on one connection and reads until the server closes it.
    std::string Exchange(const std::string& bytes) {
        RawConnection c(server_->port());
        EXPECT_TRUE(c.connected());
        EXPECT_TRUE(c.Send(bytes));
        bool closed = false;
        std::string got = c.ReadUntilClosed(60s, &closed);
        EXPECT_TRUE(closed) << "the server kept the connection open";
        return got;
    }

    TempFolder dir_{"inkworm-http"};
    std::unique_ptr<RankServer> server_;
};

TEST_F(HttpConformanceTest, EachAnswerIsFramedAsTheRequestAndItsStatusWant) {
    struct Case {
        const char* what;
        std::string request;
        int status;
        bool head;        // answered as to a HEAD: a length and no body
        bool keepsGoing;  // the next request on the connection is read and answered
        std::map<std::string, std::string> headers;  // "" means: must be absent
    };
    const std::string h = " HTTP/1.1\r\nHost: x\r\n";
    const Case cases[] = {
        {"HEAD of the health check", "HEAD /v1/health" + h + "\r\n", 200, true, true, {}},
        {"HEAD of an unknown API path", "HEAD /v1/nothing" + h + "\r\n", 404, true, true, {}},
        {"HEAD of a missing file", "HEAD /missing.js" + h + "\r\n", 404, true, true, {}},
        {"HEAD where only POST is served",
         "HEAD /v1/progress" + h + "\r\n",
         405,
         true,
         true,
         {{"allow", "POST, OPTIONS"}}},
        {"a 405 names what is allowed",
         "DELETE /v1/health" + h + "\r\n",
         405,
         false,
         true,
         {{"allow", "GET, HEAD, OPTIONS"}}},
        {"a 405 for a file",
         "PUT /index.html" + h + "Content-Length: 0\r\n\r\n",
         405,
         false,
         true,
         {{"allow", "GET, HEAD"}}},
        {"a preflight's 204 names no length",
         "OPTIONS /v1/progress" + h + "\r\n",
         204,
         false,
         true,
         {{"content-length", ""}}},
        {"an absolute-form target",
         "GET http://127.0.0.1:1/v1/health HTTP/1.1\r\nHost: x\r\n\r\n",
         200,
         false,
         true,
         {}},
        {"an absolute-form target without a path",
         "GET HTTP://example.com HTTP/1.1\r\nHost: x\r\n\r\n",
         200,
         false,
         true,
         {}},
        {"HTTP/1.1 without Host", "GET /v1/health HTTP/1.1\r\n\r\n", 400, false, true, {}},
        {"two Hosts", "GET /v1/health" + h + "Host: y\r\n\r\n", 400, false, true, {}},
        {"a chunked body",
         "POST /v1/progress" + h + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         400,
         false,
         true,
         {}},
        // Framing that cannot be trusted: one answer, then the connection closes, so the rest
        // is never read as a request of its own.
        {"chunked is not the last coding",
         "POST /v1/progress" + h + "Transfer-Encoding: chunked, identity\r\n\r\n" + kHealth,
         400,
         false,
         false,
         {}},
        {"chunked then identity on two lines",
         "POST /v1/progress" + h +
             "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\n" + kHealth,
         400,
         false,
         false,
         {}},
        {"Transfer-Encoding beside Content-Length",
         "POST /v1/progress" + h + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n" +
             "0\r\n\r\n" + kHealth,
         400,
         false,
         false,
         {}},
        {"a coding the server does not decode",
         "POST /v1/progress" + h + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + kHealth,
         501,
         false,
         false,
         {}},
        {"an expectation other than 100-continue",
         "POST /v1/progress" + h + "Expect: something\r\nContent-Length: 2\r\n\r\n{}" + kHealth,
         417,
         false,
         false,
         {}},
    };
    for (const auto& c : cases) {
        const std::string got = Exchange(c.request + kHealth);
        std::string rest;
        const auto answers = ParseAnswers(got, {c.head}, rest);
        ASSERT_FALSE(answers.empty()) << c.what << ": " << got;
        Answer a = answers[0];
        EXPECT_EQ(a.status, c.status) << c.what << ": " << got;
        for (const auto& [name, value] : c.headers) {
            if (value.empty())
                EXPECT_EQ(a.headers.count(name), 0u) << c.what << ": " << name;
            else
                EXPECT_EQ(a.headers[name], value) << c.what << ": " << name;
        }
        if (c.head) {
            // The length a GET would get, and none of its bytes.
            EXPECT_TRUE(a.headers.count("content-length") && a.headers["content-length"] != "0")
                << c.what;
            EXPECT_TRUE(a.body.empty()) << c.what;
        }
        if (c.keepsGoing) {
            ASSERT_EQ(answers.size(), 2u) << c.what << ": " << got;
            EXPECT_EQ(answers[1].status, 200) << c.what;
            EXPECT_EQ(answers[1].body, "{\"status\":\"ok\"}") << c.what;
        } else {
            EXPECT_EQ(answers.size(), 1u) << c.what << ": " << got;
        }
        EXPECT_TRUE(rest.empty()) << c.what << ": bytes after the answers: " << rest;
    }
}

TEST_F(HttpConformanceTest, IfNoneMatchComparesWeaklyAndTakesListsAndStar) {
    std::string rest;
    auto first = ParseAnswers(Exchange("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
                              {false}, rest);
    ASSERT_EQ(first.size(), 1u);
    const std::string tag = first[0].headers["etag"];
    ASSERT_FALSE(tag.empty());
    struct Case {
        std::string condition;
        int status;
    } cases[] = {
        {tag, 304},
        {"W/" + tag, 304},
        {"\"other\", " + tag, 304},
        {"\"other\",W/" + tag + ", \"more\"", 304},
        {"*", 304},
        {"\"other\"", 200},
        {"W/\"other\"", 200},
        {tag.substr(0, tag.size() - 1), 200},  // not a whole tag
    };
    for (const auto& c : cases) {
        const auto answers =
            ParseAnswers(Exchange("GET / HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + c.condition +
                                  "\r\nConnection: close\r\n\r\n"),
                         {false}, rest);
        ASSERT_EQ(answers.size(), 1u) << c.condition;
        EXPECT_EQ(answers[0].status, c.status) << c.condition;
        if (c.status == 304) {
            // A 304 describes the file without sending it: no length of its own.
            EXPECT_EQ(answers[0].headers.count("content-length"), 0u) << c.condition;
            EXPECT_EQ(answers[0].headers.at("etag"), tag) << c.condition;
        }
    }
}

TEST_F(HttpConformanceTest, AClientThatExpectsContinueIsToldToSendItsBody) {
    RawConnection c(server_->port());
    ASSERT_TRUE(c.connected());
    const std::string body = ProgressBody(PlayerId(1), 3);
    ASSERT_TRUE(
        c.Send("POST /v1/progress HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
               "Content-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n"));
    // Nothing of the body is sent until the word comes.
    const std::string interim = c.ReadAnswer(60s);
    EXPECT_EQ(interim.rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << interim;
    ASSERT_TRUE(c.Send(body));
    const std::string final = c.ReadAnswer(60s);
    EXPECT_EQ(final.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << final;
    EXPECT_NE(final.find("\"level\":3"), std::string::npos) << final;
}

}  // namespace
}  // namespace rank_test
