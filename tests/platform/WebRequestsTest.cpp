// The engine's web requests against a real server on 127.0.0.1: replies,
// each fault of the sample server, caps, schemes, redirects, cancellation.
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/LogTail.h"
#include "platform/engine/Object.h"
#include "platform/web/WebRequests.h"
#include "support/EngineFixture.h"
#include "support/WebFixture.h"

namespace {

using curbside::sample::Fault;
using curbside::testing::PollUntil;
using curbside::testing::SampleWebDir;
using curbside::testing::StartSampleServer;

// Reads in binary so that the bytes compare equal to a reply's body on every platform. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// No engine is involved here: nothing moves a request forward unless the test polls `web` itself,
// which Fetch does for the tests that need a finished reply.
class WebRequestsTest : public ::testing::Test {
 protected:
  // Only the echo is turned off; the redirect test still searches the log for its lines.
  WebRequestsTest() { log_.SetEcho(false); }
  // Asks for `path` and polls until the one callback; counts the calls.
  cs::WebReply Fetch(const std::string& url, cs::WebRequestOptions options = {}) {
    cs::WebReply got;
    int calls = 0;
    // The callback writes to locals of this function by reference, so the polling below has to
    // bring it about before the function returns.
    web.Get(
        url, owner,
        [&](const cs::WebReply& r) {
          got = r;
          ++calls;
        },
        options);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(PollUntil(web, [&] { return calls > 0; })) << url;
    // A few more polls: a second call would show here.
    for (int i = 0; i < 5; ++i) web.Poll();
    EXPECT_EQ(calls, 1) << url;
    EXPECT_EQ(web.InFlight(), 0u) << "a finished request is freed";
    return got;
  }

  cs::LogTail log_;
  cs::WebRequests web;
  cs::Object owner;
};

TEST_F(WebRequestsTest, FetchesADocumentWithItsStatusAndBody) {
  auto server = StartSampleServer();
  ASSERT_TRUE(server);
  const cs::WebReply r = Fetch(server->origin() + "/ads/AdsData.xml");
  EXPECT_TRUE(r.ok200()) << r.error;
  EXPECT_EQ(r.body, ReadFile(SampleWebDir() / "ads/AdsData.xml"));
  // An HTTP error status still counts as a completed transfer, so ok() and ok200() part ways here;
  // callers that want a document must ask for ok200().
  const cs::WebReply missing = Fetch(server->origin() + "/ads/none.xml");
  EXPECT_TRUE(missing.ok()) << "a 404 is a completed transfer";
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.ok200());
}

TEST_F(WebRequestsTest, EveryFaultEndsInOneCallbackWithoutABody) {
  struct Case {
    Fault fault;
    long status;        // expected status (0: no reply)
    bool transferOk;    // whether the transfer itself completed
    const char* error;  // part of the error text, when it failed
  };
  const Case cases[] = {
      {Fault::Refuse, 0, false, ""},  {Fault::NotFound, 404, true, ""},
      {Fault::Error, 500, true, ""},  {Fault::Truncate, 200, false, ""},
      {Fault::Stall, 200, false, ""}, {Fault::Oversize, 200, false, "larger than"},
  };
  cs::WebRequestOptions options;
  options.totalTimeout = 0.5;  // the stall ends here
  // 262144 bytes, the cap that the oversize reply has to break. One set of options serves every
  // fault, so the time limit and the cap apply to all the rows.
  options.maxBytes = 256 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(curbside::sample::FaultName(c.fault)));
    // Each row gets its own server, so no fault carries over into the next one.
    auto server = StartSampleServer(c.fault);
    ASSERT_TRUE(server);
    const cs::WebReply r = Fetch(server->origin() + "/ads/AdsData.xml", options);
    EXPECT_EQ(r.ok(), c.transferOk) << r.error;
    // A refused connection never yields a status line, so the status must stay 0. Rows whose
    // transfer completes compare their status further down.
    if (c.status == 0) {
      EXPECT_EQ(r.status, 0);
    }
    if (!c.transferOk) {
      // Whatever arrived before the failure must not be handed on: a caller never sees half a
      // document.
      EXPECT_TRUE(r.body.empty());
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    } else {
      EXPECT_EQ(r.status, c.status);
    }
    // Holds for both kinds of row: 404 and 500 complete without being 200, and a broken transfer
    // is not ok at all.
    EXPECT_FALSE(r.ok200());
  }
}

// The transfer does not judge the content, so a damaged document still arrives as a plain 200.
// That the body is shorter than the file on disk shows that the fault really took effect.
TEST_F(WebRequestsTest, MalformedDocumentsArriveAsTheyAreForTheReaderToRefuse) {
  auto server = StartSampleServer(Fault::Malformed);
  ASSERT_TRUE(server);
  const cs::WebReply r = Fetch(server->origin() + "/geo/country.json");
  EXPECT_TRUE(r.ok200());
  EXPECT_LT(r.body.size(), ReadFile(SampleWebDir() / "geo/country.json").size());
}

TEST_F(WebRequestsTest, ACancelledRequestOrOneWhoseOwnerIsGoneNeverCallsBack) {
  // The stalling server keeps both requests unfinished, so there is still something to cancel.
  auto server = StartSampleServer(Fault::Stall);
  ASSERT_TRUE(server);
  int calls = 0;
  // Held by pointer so that this owner can be destroyed while its request is under way; the other
  // request keeps a living owner and is cancelled by its id.
  auto gone = std::make_unique<cs::Object>();
  web.Get(server->origin() + "/ads/AdsData.xml", *gone, [&](const cs::WebReply&) { ++calls; });
  const auto id =
      web.Get(server->origin() + "/ads/AdsData.xml", owner, [&](const cs::WebReply&) { ++calls; });
  EXPECT_EQ(web.InFlight(), 2u);
  // Waits until the server has seen both requests, so that what is dropped below are transfers
  // already under way.
  PollUntil(web, [&] { return server->requestCount() >= 2; });
  gone.reset();
  web.Cancel(id);
  // One poll is all that is allowed for both requests to be gone, the one with a dead owner
  // included.
  web.Poll();
  EXPECT_EQ(web.InFlight(), 0u) << "cancelled transfers are freed at once";
  // The server now answers normally, and 50 polls with 2 ms between them leave at least 100 ms in
  // which a late callback would show.
  server->SetFault(Fault::None);
  for (int i = 0; i < 50; ++i) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestsTest, OnlyHttpAndHttpsAreFetchedAndRedirectsStayOnThem) {
  httplib::Server redirects;
  // One request per connection, so that no idle kept-alive connection holds up the server when it
  // is stopped.
  redirects.set_keep_alive_max_count(1);
  redirects.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  // Each hop leads to a new address, /loop/0 to /loop/1 and so on without end. No address ever
  // repeats, so only a limit on the number of hops can end the chain.
  redirects.Get(R"(/loop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1]) + 1));
  });
  redirects.Get("/hop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/done"); });
  redirects.Get("/done", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("arrived", "text/plain");
  });
  // Binding is split from listening so that the port is known before the serving thread starts.
  const int port = redirects.bind_to_any_port("127.0.0.1");
  // This has to come before the thread is created: a fatal assertion returns from the test, and
  // destroying a thread that is still joinable ends the program. For the same reason the checks
  // after it are non-fatal ones.
  ASSERT_GT(port, 0);
  std::thread serving([&] { redirects.listen_after_bind(); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);

  EXPECT_EQ(Fetch(origin + "/hop").body, "arrived") << "a redirect on http is followed";
  EXPECT_FALSE(Fetch(origin + "/to-file").ok()) << "never to another scheme";
  EXPECT_FALSE(Fetch(origin + "/loop/0").ok()) << "at most a few redirects";
  // Other schemes, an address without a host, plain text and an address with a space all have to
  // fail with status 0, that is, without any reply.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                          "http://", "not an address", "http://127.0.0.1/a b"}) {
    const cs::WebReply r = Fetch(url);
    EXPECT_FALSE(r.ok()) << url;
    EXPECT_EQ(r.status, 0) << url;
  }
  // Listening blocks its thread until the server is told to stop, so a join placed first would
  // wait forever.
  redirects.stop();
  serving.join();
}

TEST_F(WebRequestsTest, EveryRedirectHopIsJudgedByTheRulesOfTheFirstAddress) {
  // The second host is another loopback address: a hop to it would leave
  // the origin the request was meant for.
  auto other = std::make_unique<curbside::sample::SampleServer>(SampleWebDir());
  std::string error;
  ASSERT_TRUE(other->Start(0, Fault::None, error, "127.0.0.2")) << error;
  auto server = StartSampleServer(Fault::Redirect);
  ASSERT_TRUE(server);
  const std::string path = "/ads/AdsData.xml";
  // A rule that lets every hop go. It separates the rows where the request decides from the one
  // where the base overrules it.
  const auto anyHop = [](const std::string&) { return true; };
  struct Case {
    const char* name;
    bool toOther;        // the hop goes to the second host
    bool behindBase;     // --web-base names the first server
    bool requestAnyHop;  // the request's own rule lets every hop go
    bool followed;
  };
  // Without a base, a hop may stay on its own origin, or go elsewhere if the request's rule
  // agrees. With a base, the base's origin decides: the fourth row is refused although the request
  // would allow it.
  const Case cases[] = {
      {"to its own origin", false, false, false, true},
      {"to another host", true, false, false, false},
      {"to another host the request's rule allows", true, false, true, true},
      {"to another host behind a base, whatever the request's rule", true, true, true, false},
      {"to the base origin", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both servers are shared by all the rows, so the target of the hop and the base are set anew
    // for each one.
    server->SetRedirectOrigin(c.toOther ? other->origin() : server->origin());
    ASSERT_TRUE(web.SetBase(c.behindBase ? server->origin() : ""));
    cs::WebRequestOptions options;
    if (c.requestAnyHop) options.acceptRedirect = anyHop;
    // The count runs on from row to row, so a refused hop is measured against this snapshot and
    // not against zero.
    const int otherBefore = other->requestCount();
    // Clearing the log makes sure that the line found below was written by this row.
    log_.Clear();
    // Behind a base the request names a host that is never contacted: the base moves it to the
    // first server and keeps the path.
    const cs::WebReply r =
        Fetch((c.behindBase ? "https://config.example" : server->origin()) + path, options);
    EXPECT_EQ(r.ok200(), c.followed) << r.error;
    // The server's redirect leads to the same path under /redirected, so /ads/AdsData.xml ends at
    // /redirected/ads/AdsData.xml on whichever server the row chose.
    const std::string final =
        (c.toOther ? other->origin() : server->origin()) + "/redirected" + path;
    if (c.followed) {
      EXPECT_EQ(r.body, ReadFile(SampleWebDir() / "ads/AdsData.xml"));
      EXPECT_EQ(r.url, final) << "the reply names the address it came from";
      EXPECT_TRUE(log_.Contains("GET " + final + " -> 200")) << "and so does the log";
    } else {
      EXPECT_EQ(other->requestCount(), otherBefore) << "nothing is asked of a refused hop";
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(r.error.find(final), std::string::npos) << r.error;
    }
  }
}

// An offline request still ends in its one callback, which Fetch checks, so callers need no
// special case. The server's count of 0 shows that it failed before anything was sent, and
// switching back works on the same object.
TEST_F(WebRequestsTest, OfflineNothingIsAskedAndEveryRequestSaysWhy) {
  auto server = StartSampleServer();
  ASSERT_TRUE(server);
  web.SetOffline(true);
  const cs::WebReply r = Fetch(server->origin() + "/ads/AdsData.xml");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("offline"), std::string::npos) << r.error;
  EXPECT_EQ(server->requestCount(), 0);
  web.SetOffline(false);
  EXPECT_TRUE(Fetch(server->origin() + "/ads/AdsData.xml").ok200());
}

// The settings belong to each engine: Of gives the requests of the engine passed in, and the two
// engines here differ. Nothing is fetched, so no server has to listen at the base.
TEST(WebRequestsEngineTest, AnEngineTakesItsBaseAndOfflineFromItsConfig) {
  cs::LogTail log;
  log.SetEcho(false);
  cs::Engine based(cs::EngineConfig{.headless = true, .webBase = "http://127.0.0.1:9"});
  EXPECT_EQ(cs::WebRequests::Of(based).base(), "http://127.0.0.1:9");
  EXPECT_FALSE(cs::WebRequests::Of(based).offline());
  cs::Engine offline(cs::EngineConfig{.headless = true, .offline = true});
  EXPECT_TRUE(cs::WebRequests::Of(offline).offline());
}

// Scheme, host and port are replaced while path and query stay. An address without a path gets
// "/", and one that is not http or https, such as a market link, passes through untouched.
TEST_F(WebRequestsTest, ABaseOriginMovesEveryAddressKeepingItsPath) {
  struct Case {
    const char* url;
    const char* moved;
  };
  // The trailing slash is accepted but not kept, as the later check of base() shows; otherwise
  // joining it to a path would double the slash.
  ASSERT_TRUE(web.SetBase("http://127.0.0.1:8080/"));
  const Case cases[] = {
      {"https://config.example.com/ads/AdsData.xml", "http://127.0.0.1:8080/ads/AdsData.xml"},
      {"http://example.com:81/geo?fields=countryCode",
       "http://127.0.0.1:8080/geo?fields=countryCode"},
      {"https://example.com", "http://127.0.0.1:8080/"},
      {"market://details?id=x", "market://details?id=x"},
  };
  for (const Case& c : cases) EXPECT_EQ(web.Resolve(c.url), c.moved) << c.url;
  // An origin needs an http or https scheme, no path, and a port, if one is written, of digits
  // from 1 to 65535. The bad texts include 0 and 65536, just outside that range; the good ones
  // below include both of its ends.
  for (const char* bad : {"127.0.0.1:8080", "http://127.0.0.1:8080/path", "file:///tmp", "ftp://h",
                          "http://127.0.0.1:0", "http://127.0.0.1:65536", "http://127.0.0.1:99999",
                          "http://127.0.0.1:", "http://127.0.0.1:8o"})
    EXPECT_FALSE(web.SetBase(bad)) << bad;
  EXPECT_EQ(web.base(), "http://127.0.0.1:8080") << "a refused base changes nothing";
  for (const char* good :
       {"http://127.0.0.1:1", "https://127.0.0.1:65535", "http://[::1]:8080", "http://localhost"})
    EXPECT_TRUE(cs::WebRequests::IsOrigin(good)) << good;
  // Scheme and host are lowered to one spelling, user-visible path and query are dropped, and a
  // written port stays even when it is the scheme's default.
  EXPECT_EQ(cs::WebRequests::OriginOf("HTTPS://Example.com:443/a?b"), "https://example.com:443");
}

TEST(WebRequestsEngineTest, TheEnginePollsRequestsOncePerFrameHeadless) {
  cs::LogTail log;
  log.SetEcho(false);
  auto server = StartSampleServer();
  ASSERT_TRUE(server);
  // The engine's addresses go to the test's own server.
  cs::Engine engine(cs::EngineConfig{.headless = true, .seed = 1, .webBase = server->origin()});
  engine.logTail().SetEcho(false);
  cs::Object owner;
  std::string body;
  cs::WebRequests::Of(engine).Get(server->origin() + "/geo/country.json", owner,
                                  [&](const cs::WebReply& r) { body = r.body; });
  // Frames run faster than real time, so each is followed by a 200 microsecond sleep to let the
  // server answer; 20000 of them allow at least 4 seconds. Only Step drives the request, and a
  // failed one leaves the body empty and fails the check below.
  for (int i = 0; i < 20000 && body.empty(); ++i) {
    engine.Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_NE(body.find("\"countryCode\":\"DE\""), std::string::npos);
}

}  // namespace
