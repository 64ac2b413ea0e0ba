#pragma once
// A stand-in for the maker's SOAP bridge to the Mobile marketplace, on a
// TestHttpServer (127.0.0.1, a port the system picks). It answers GetSearch
// (POST /SearchService.asmx) and GetAd (POST /AdService.asmx) from a script:
// result pages, ad documents, faults, empty answers, HTTP errors, raw bodies,
// delays and answers held until the test lets them go.
//
// It checks every request's ClientToken against the token the client must
// send, computed here with MD5 of its own: empty at first; after a page
// MD5(client id + search string + execution time), after an ad
// MD5(client id + ad id + execution time), all as Windows-1252 bytes; empty
// again after a fault "1". It also counts how many requests of one service
// were inside it at the same time.
//
//   FakeBridge bridge("K-4711");
//   ScopedHttpRedirects routes(bridge.RedirectTable());
//   (route the client's search and ad hosts to kSearchHost and kAdHost)
//   bridge.QueueSearch(FakeBridgeAnswer::Page("<result/>", 1, 1, 0));
//
// Every wait inside is bounded; the destructor lets held answers go.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/TestHttpServer.h"

struct FakeBridgeAnswer {
  enum class Kind {
    Page,    // a good answer: counters, ExecutionTime, SearchString, ReturnedBuffer
    Fault,   // ExceptionMessage and, when set, ReturnedHttpCode
    Empty,   // status 200 with an empty body
    Status,  // an HTTP error status, no SOAP body
    Raw,     // this body as it stands, status 200
  };
  Kind kind = Kind::Page;
  std::string buffer;         // Page: the inner document (UTF-8); written escaped
  int currentPage = 1, maxPages = 1, total = 0;
  bool counters = true;       // Page: write MaxPages, CurrentPage, PageSize, Total
  std::string searchString;   // Page: plain text (UTF-8); written escaped
  std::string executionTime = "0.0421";
  std::string message;        // Fault
  std::optional<long> httpCode;  // Fault
  int status = 200;           // Status
  std::string raw;            // Raw
  std::string sessionCookie;  // sent as "Set-Cookie: ASP.NET_SessionId=<value>; path=/; HttpOnly" when set
  std::chrono::milliseconds delay{0};  // real wait before answering (keep it short)
  bool hold = false;          // wait until Release() (at most 10 s)

  static FakeBridgeAnswer Page(std::string buffer, int currentPage, int maxPages, int total,
                               std::string searchString = "q=1", std::string executionTime = "0.0421");
  static FakeBridgeAnswer Ad(std::string buffer, std::string executionTime = "0.0133");
  static FakeBridgeAnswer Fault(std::string message, std::optional<long> httpCode = std::nullopt);
  static FakeBridgeAnswer Empty();
  static FakeBridgeAnswer Http(int status);
  static FakeBridgeAnswer RawBody(std::string body);
  FakeBridgeAnswer& WithCookie(std::string sessionId) {
    sessionCookie = std::move(sessionId);
    return *this;
  }
  FakeBridgeAnswer& Held() {
    hold = true;
    return *this;
  }
};

class FakeBridge {
 public:
  // One request as the fake saw it.
  struct Call {
    std::string operation;      // "GetSearch", "GetAd" (from the SOAPAction's last part)
    std::string path;           // "/SearchService.asmx" ...
    std::string envelope;       // the body as received
    std::string clientToken;    // sent
    std::string expectedToken;  // what it should have been
    std::string adId;           // GetAd: the first key
    RecordedRequest request;
  };

  explicit FakeBridge(std::string clientId);
  ~FakeBridge();
  FakeBridge(const FakeBridge&) = delete;
  FakeBridge& operator=(const FakeBridge&) = delete;

  // Host names the client is routed to; the redirect table maps them here.
  static constexpr const char* kSearchHost = "bridge-search.example";
  static constexpr const char* kAdHost = "bridge-ad.example";
  std::string RedirectTable() const;

  // Answers in order; when a queue is empty the fake answers 404.
  void QueueSearch(FakeBridgeAnswer answer);
  void QueueAd(FakeBridgeAnswer answer);
  // Lets every held answer (and every later one) go.
  void Release();
  // Waits until n requests are held (at most timeout).
  bool WaitForHeld(int n, std::chrono::milliseconds timeout) const;

  std::vector<Call> Calls() const;
  // Calls whose ClientToken differed from the expected one.
  int TokenMismatches() const;
  // Most requests of one service inside the fake at the same time.
  int MaxConcurrentSearches() const;
  int MaxConcurrentAds() const;

  TestHttpServer& Server() { return server_; }

 private:
  TestHttpResponse Handle(const RecordedRequest& request);

  const std::string clientId_;
  TestHttpServer server_;
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::deque<FakeBridgeAnswer> searches_, ads_;
  std::vector<Call> calls_;
  std::string expectedSearchToken_, expectedAdToken_;
  bool released_ = false;
  int held_ = 0;
  int searchesInside_ = 0, adsInside_ = 0;
  int maxSearches_ = 0, maxAds_ = 0;
};

// MD5 of the bytes as 32 lower-case hex digits, computed apart from the program's code.
std::string FakeBridgeMd5(const std::string& bytes);
