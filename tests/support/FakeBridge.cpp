#include "support/FakeBridge.h"

#include <openssl/evp.h>

#include <thread>

#include "platform/Cp1252.h"

namespace {

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The text of an element of the envelope; empty for "<Tag/>" or when missing.
std::string ElementText(const std::string& xml, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  std::size_t start = xml.find(open);
  if (start == std::string::npos) return {};
  start += open.size();
  std::size_t end = xml.find("</" + tag + ">", start);
  return end == std::string::npos ? std::string() : xml.substr(start, end - start);
}

std::string Unescape(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
      text.replace(pos, std::string(from).size(), to);
      pos += std::string(to).size();
    }
  }
  return text;
}

// The answer's SOAP wrapping, one element per line (the client joins them).
std::string Wrap(const std::string& operation, const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n<soap:Body>\r\n<" +
         operation + "Response>\r\n<" + operation + "Result>\r\n" + result + "</" + operation + "Result>\r\n</" +
         operation + "Response>\r\n</soap:Body>\r\n</soap:Envelope>\r\n";
}

}  // namespace

std::string FakeBridgeMd5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

FakeBridgeAnswer FakeBridgeAnswer::Page(std::string buffer, int currentPage, int maxPages, int total,
                                        std::string searchString, std::string executionTime) {
  FakeBridgeAnswer a;
  a.kind = Kind::Page;
  a.buffer = std::move(buffer);
  a.currentPage = currentPage;
  a.maxPages = maxPages;
  a.total = total;
  a.searchString = std::move(searchString);
  a.executionTime = std::move(executionTime);
  return a;
}

FakeBridgeAnswer FakeBridgeAnswer::Ad(std::string buffer, std::string executionTime) {
  FakeBridgeAnswer a = Page(std::move(buffer), 1, 1, 1, "", std::move(executionTime));
  a.counters = false;
  return a;
}

FakeBridgeAnswer FakeBridgeAnswer::Fault(std::string message, std::optional<long> httpCode) {
  FakeBridgeAnswer a;
  a.kind = Kind::Fault;
  a.message = std::move(message);
  a.httpCode = httpCode;
  return a;
}

FakeBridgeAnswer FakeBridgeAnswer::Empty() {
  FakeBridgeAnswer a;
  a.kind = Kind::Empty;
  return a;
}

FakeBridgeAnswer FakeBridgeAnswer::Http(int status) {
  FakeBridgeAnswer a;
  a.kind = Kind::Status;
  a.status = status;
  return a;
}

FakeBridgeAnswer FakeBridgeAnswer::RawBody(std::string body) {
  FakeBridgeAnswer a;
  a.kind = Kind::Raw;
  a.raw = std::move(body);
  return a;
}

FakeBridge::FakeBridge(std::string clientId) : clientId_(std::move(clientId)) {
  server_.OnRequest([this](const RecordedRequest& r) { return Handle(r); });
}

FakeBridge::~FakeBridge() {
  Release();
  server_.Stop();
}

std::string FakeBridge::RedirectTable() const {
  return std::string("http://") + kSearchHost + "=" + server_.Origin() + ";http://" + kAdHost + "=" +
         server_.Origin();
}

void FakeBridge::QueueSearch(FakeBridgeAnswer answer) {
  std::lock_guard<std::mutex> lock(mu_);
  searches_.push_back(std::move(answer));
}

void FakeBridge::QueueAd(FakeBridgeAnswer answer) {
  std::lock_guard<std::mutex> lock(mu_);
  ads_.push_back(std::move(answer));
}

void FakeBridge::Release() {
  std::lock_guard<std::mutex> lock(mu_);
  released_ = true;
  cv_.notify_all();
}

bool FakeBridge::WaitForHeld(int n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return held_ >= n; });
}

std::vector<FakeBridge::Call> FakeBridge::Calls() const {
  std::lock_guard<std::mutex> lock(mu_);
  return calls_;
}

int FakeBridge::TokenMismatches() const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (const Call& c : calls_) n += c.clientToken != c.expectedToken;
  return n;
}

int FakeBridge::MaxConcurrentSearches() const {
  std::lock_guard<std::mutex> lock(mu_);
  return maxSearches_;
}

int FakeBridge::MaxConcurrentAds() const {
  std::lock_guard<std::mutex> lock(mu_);
  return maxAds_;
}

TestHttpResponse FakeBridge::Handle(const RecordedRequest& request) {
  std::string action = request.Header("SOAPAction");
  if (!action.empty() && action.front() == '"') action.erase(0, 1);
  if (!action.empty() && action.back() == '"') action.pop_back();
  const std::string operation = action.substr(action.rfind('/') + 1);
  const bool search = operation == "GetSearch";
  if (request.method != "POST" || (!search && operation != "GetAd")) return TestHttpResponse::Status(404);

  Call call;
  call.operation = operation;
  call.path = request.path;
  call.envelope = request.body;
  call.clientToken = ElementText(request.body, "ClientToken");
  call.adId = cp1252::Utf8ToCp1252(Unescape(ElementText(request.body, "string")));
  call.request = request;

  FakeBridgeAnswer answer;
  {
    std::unique_lock<std::mutex> lock(mu_);
    call.expectedToken = search ? expectedSearchToken_ : expectedAdToken_;
    calls_.push_back(call);
    int& inside = search ? searchesInside_ : adsInside_;
    int& most = search ? maxSearches_ : maxAds_;
    most = std::max(most, ++inside);
    std::deque<FakeBridgeAnswer>& queue = search ? searches_ : ads_;
    if (queue.empty()) {
      answer = FakeBridgeAnswer::Http(404);
    } else {
      answer = std::move(queue.front());
      queue.pop_front();
    }
    if (answer.hold) {
      ++held_;
      cv_.notify_all();
      cv_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
      --held_;
    }
  }
  if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);

  TestHttpResponse response;
  std::string result;
  switch (answer.kind) {
    case FakeBridgeAnswer::Kind::Page:
      if (answer.counters)
        result += "<MaxPages>" + std::to_string(answer.maxPages) + "</MaxPages>\r\n<CurrentPage>" +
                  std::to_string(answer.currentPage) + "</CurrentPage>\r\n<PageSize>20</PageSize>\r\n<Total>" +
                  std::to_string(answer.total) + "</Total>\r\n";
      result += "<ExecutionTime>" + answer.executionTime + "</ExecutionTime>\r\n";
      if (search) result += "<SearchString>" + Escape(answer.searchString) + "</SearchString>\r\n";
      result += "<ReturnedBuffer>" + Escape(answer.buffer) + "</ReturnedBuffer>\r\n";
      response = TestHttpResponse::Text(Wrap(operation, result), "text/xml; charset=utf-8");
      break;
    case FakeBridgeAnswer::Kind::Fault:
      result = "<ExceptionMessage>" + Escape(answer.message) + "</ExceptionMessage>\r\n";
      if (answer.httpCode) result += "<ReturnedHttpCode>" + std::to_string(*answer.httpCode) + "</ReturnedHttpCode>\r\n";
      response = TestHttpResponse::Text(Wrap(operation, result), "text/xml; charset=utf-8");
      break;
    case FakeBridgeAnswer::Kind::Empty: response = TestHttpResponse::Text(""); break;
    case FakeBridgeAnswer::Kind::Status: response = TestHttpResponse::Status(answer.status, "bridge error"); break;
    case FakeBridgeAnswer::Kind::Raw: response = TestHttpResponse::Text(answer.raw, "text/xml"); break;
  }
  if (!answer.sessionCookie.empty())
    response.Header("Set-Cookie", "ASP.NET_SessionId=" + answer.sessionCookie + "; path=/; HttpOnly");

  {
    std::lock_guard<std::mutex> lock(mu_);
    // The token the client must send next, as the bridge computes it.
    const std::string clientId = cp1252::Utf8ToCp1252(clientId_);
    if (answer.kind == FakeBridgeAnswer::Kind::Page) {
      if (search)
        expectedSearchToken_ = FakeBridgeMd5(clientId + cp1252::Utf8ToCp1252(answer.searchString) + answer.executionTime);
      else
        expectedAdToken_ = FakeBridgeMd5(clientId + call.adId + answer.executionTime);
    } else if (answer.kind == FakeBridgeAnswer::Kind::Fault && answer.message == "1") {
      // The HTTP code is looked at first: a negative one, 400, 404 or 500 decides.
      const long http = answer.httpCode.value_or(0);
      if (http >= 0 && http != 400 && http != 404 && http != 500) expectedSearchToken_.clear();
    }
    --(search ? searchesInside_ : adsInside_);
  }
  return response;
}
