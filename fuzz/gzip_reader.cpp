// The reader of HTTP bodies that may be gzip-encoded (core/HttpFileEx.h) with
// any body a server may send, announced as gzip and not: no crash, no
// endless loop, the decoded size never past its cap, and a plain body handed
// out unchanged. The first byte of the input picks the read sizes, the rest
// is the body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/HttpFileEx.h"

namespace {

// A body of a page or answer; the reader's decoded cap is set low so that a
// small input that inflates past it shows the cap at work.
constexpr std::size_t kMaxInput = 1 << 20;
constexpr std::size_t kDecodedCap = 1u << 20;

struct Drained {
  std::string data;
  bool error = false;
};

Drained ReadBlocks(CHttpFileEx& reader, std::size_t chunk) {
  Drained d;
  std::string buffer(chunk, '\0');
  for (;;) {
    const std::size_t n = reader.Read(buffer.data(), chunk);
    if (n == CHttpFileEx::kReadError) {
      d.error = true;
      break;
    }
    if (n == 0) break;
    FUZZ_CHECK(n <= chunk);
    d.data.append(buffer, 0, n);
    FUZZ_CHECK(d.data.size() <= kDecodedCap);
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input;
  if (size < 1 || !FuzzInput(data, size, kMaxInput, input)) return 0;
  const std::size_t chunk = 1 + (static_cast<unsigned char>(input[0]) % 64) * 97;
  const std::string body = input.substr(1);

  CHttpFileEx::Options options;
  options.maxDecodedBytes = kDecodedCap;
  const std::string gzipHeaders = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\n\r\n";
  {
    CHttpFile file(200, gzipHeaders, body);
    CHttpFileEx reader(&file, options);
    const Drained d = ReadBlocks(reader, chunk);
    FUZZ_CHECK(reader.IsGzip());
    if (d.error) FUZZ_CHECK(reader.HasError() || reader.TooLarge());
    // A body that does not start like a gzip member is handed out as it is
    // (a lone first byte of the magic number is a member cut off).
    const bool memberStart = !body.empty() && body[0] == '\x1F' && (body.size() == 1 || body[1] == '\x8B');
    if (!memberStart) FuzzCheckSame("plain body", body, d.data);
  }
  {
    // The same body line by line.
    CHttpFile file(200, gzipHeaders, body);
    CHttpFileEx reader(&file, options);
    std::string line;
    std::size_t total = 0;
    while (reader.ReadString(line)) {
      total += line.size() + 1;
      FUZZ_CHECK(total <= kDecodedCap + 1);
    }
  }
  {
    // Not announced as gzip: handed out as it is.
    CHttpFile file(200, "HTTP/1.1 200 OK\r\n\r\n", body);
    CHttpFileEx reader(&file, options);
    const Drained d = ReadBlocks(reader, chunk);
    FUZZ_CHECK(!reader.IsGzip() && !d.error);
    FuzzCheckSame("plain body", body, d.data);
  }
  return 0;
}
