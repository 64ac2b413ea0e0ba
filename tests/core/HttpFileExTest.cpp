/*
 * Exercises CHttpFileEx as a reading layer over a CHttpFile: it passes plain bodies through,
 * inflates gzip bodies, splits text into lines and turns damaged or oversized input into a lasting
 * error. Most tests build a raw header block and a body in memory, put them in a ScriptedFile, lay
 * a reader over it and compare what ReadAll collects with the source text. ScriptedFile also
 * counts reads and closes, so tests can check when the reader touches the file. The last test
 * takes the same path over a local HTTP server.
 */
#include "core/HttpFileEx.h"
#include "platform/HttpTransport.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <random>

namespace {

// Each header in lines must bring its own CRLF, since the one added here is the blank line that
// ends the header block.
std::string Headers(const std::string& lines) { return "HTTP/1.1 200 OK\r\n" + lines + "\r\n"; }
const std::string kGzipHeaders = Headers("Content-Encoding: gzip\r\n");

// A response file that hands out at most `block` bytes per read and notes
// reads after it was closed.
class ScriptedFile : public CHttpFile {
 public:
  // The default block of 1 MiB exceeds most bodies used here, so a single read can bring a whole
  // body; a small block forces the reader to resume in mid-stream.
  ScriptedFile(std::string rawHeaders, std::string body, std::size_t block = 1 << 20)
      : CHttpFile(200, std::move(rawHeaders), std::move(body)), block_(block) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    ++reads;
    // The call still goes on to the base class, so a late read shows up in the counter without
    // changing what the reader gets back.
    if (!IsOpen()) ++readsAfterClose;
    return CHttpFile::Read(buffer, std::min(count, block_));
  }
  void Close() override {
    // Counts calls rather than changes of state, so a second Close on a closed file would show as
    // 2.
    ++closes;
    CHttpFile::Close();
  }
  int reads = 0, readsAfterClose = 0, closes = 0;

 private:
  std::size_t block_;
};

struct Drained {
  std::string data;
  bool error = false;
};

// Collects data until Read returns 0 or kReadError, and keeps what arrived before an error. The
// guard ends the loop if the reader never reports an end; error then stays false. At chunk 1 it
// allows a million bytes, well above the roughly 50,000 of the longest text read that way.
Drained ReadAll(CHttpFileEx& r, std::size_t chunk) {
  Drained d;
  std::string buf(chunk, '\0');
  for (int guard = 0; guard < 1000000; ++guard) {
    std::size_t n = r.Read(buf.data(), chunk);
    // The error value shares the return type with byte counts, so it has to be ruled out before n
    // is used as a length.
    if (n == CHttpFileEx::kReadError) {
      d.error = true;
      break;
    }
    if (n == 0) break;
    d.data.append(buf, 0, n);
  }
  return d;
}

// The file is declared before the reader and so outlives it, which matters because the reader's
// destructor still closes the file.
Drained Decode(const std::string& rawHeaders, const std::string& body, std::size_t chunk = 4096,
               CHttpFileEx::Options options = {}) {
  ScriptedFile file(rawHeaders, body);
  CHttpFileEx reader(&file, options);
  return ReadAll(reader, chunk);
}

// Low byte first, as the gzip trailer stores its numbers: 0x01020304 becomes 04 03 02 01.
std::string Le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

std::uint32_t Crc(const std::string& s) {
  return static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// One gzip member built by hand, with the given flags and header parts.
std::string Member(const std::string& text, int flags, const std::string& extra = "", const std::string& name = "",
                   const std::string& comment = "") {
  std::string m = "\x1F\x8B\x08";
  m += static_cast<char>(flags);
  // Four bytes of timestamp, one of extra flags and one for the system. The explicit length keeps
  // the zeros and brings the fixed header to 10 bytes.
  m += std::string("\0\0\0\0\0\x03", 6);
  if (flags & 0x04) {
    // The length of the extra field takes two bytes, low one first: "EX" gives 02 00. The optional
    // parts must follow in this order, because the format has no other marker to tell them apart.
    m += static_cast<char>(extra.size() & 0xFF);
    m += static_cast<char>(extra.size() >> 8);
    m += extra;
  }
  if (flags & 0x08) m += name + std::string(1, '\0');
  if (flags & 0x10) m += comment + std::string(1, '\0');
  // A fixed pair of bytes instead of a checksum computed over the header, so a member with this
  // flag decodes only if the reader skips the field without checking it.
  if (flags & 0x02) m += "\xAB\xCD";
  m += DeflateRaw(text);
  m += Le32(Crc(text));
  m += Le32(static_cast<std::uint32_t>(text.size()));
  return m;
}

// The fixed seed makes every call return the same sequence, so a shorter result is a prefix of a
// longer one. Random bytes hardly compress, which keeps the gzip bodies about as long as the text.
std::string Noise(std::size_t n) {
  std::mt19937 gen(42);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

TEST(HttpFileEx, PlainBodiesPassThroughUnchanged) {
  // The zero byte in the middle calls for an explicit length; 14 covers the 13 bytes written out
  // and the literal's closing zero.
  const std::string body = std::string("Zeile 1\r\n\x1F\x00 \xE4", 14) + Noise(9000);
  struct Case {
    const char* what;
    std::string headers;
    std::string body;
  };
  const Case cases[] = {
      {"no encoding", Headers("Content-Type: text/html\r\n"), body},
      {"other encoding", Headers("Content-Encoding: deflate\r\n"), body},
      {"gzip in capitals is not gzip", Headers("Content-Encoding: GZIP\r\n"), GzipBytes("x")},
      {"announced gzip, plain text", kGzipHeaders, body},
      {"announced gzip, first byte 0x1F only", kGzipHeaders, std::string("\x1F\x41\x42", 3)},
      {"announced gzip, single byte", kGzipHeaders, "A"},
  };
  for (const Case& c : cases) {
    // With chunk 1, the bytes looked at to detect gzip must be handed back one by one; 100000 asks
    // for more than the body holds.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
      Drained d = Decode(c.headers, c.body, chunk);
      EXPECT_FALSE(d.error) << c.what;
      EXPECT_EQ(d.data, c.body) << c.what << " chunk " << chunk;
    }
  }
}

TEST(HttpFileEx, SingleMemberDecodes) {
  const std::string text = "Erste Zeile\r\nzweite Zeile mit \xE4\xF6\xFC\n" + std::string(20000, 'x') + Noise(30000);
  for (std::size_t chunk : {std::size_t{1}, std::size_t{13}, std::size_t{4096}, std::size_t{1 << 20}}) {
    Drained d = Decode(kGzipHeaders, GzipBytes(text), chunk);
    EXPECT_FALSE(d.error) << chunk;
    EXPECT_EQ(d.data, text) << chunk;
  }
}

TEST(HttpFileEx, ConcatenatedMembersReadAsOne) {
  const std::string a = "erster Teil\n", b = Noise(10000) + "zweiter Teil\n";
  Drained d = Decode(kGzipHeaders, GzipBytes(a) + GzipBytes(b), 17);
  EXPECT_FALSE(d.error);
  EXPECT_EQ(d.data, a + b);
  // Bytes after the last member that are no gzip header come as they are.
  Drained tail = Decode(kGzipHeaders, GzipBytes(a) + "<!-- Ende -->", 5);
  EXPECT_FALSE(tail.error);
  EXPECT_EQ(tail.data, a + "<!-- Ende -->");
}

TEST(HttpFileEx, HeaderFieldsAreSkipped) {
  const std::string text = "Inhalt\n";
  // The four flags add up to 0x1E, so header checksum, extra field, name and comment all stand
  // between the fixed header and the data.
  Drained d = Decode(kGzipHeaders, Member(text, 0x02 | 0x04 | 0x08 | 0x10, "EX", "seite.html", "ein Kommentar"));
  EXPECT_FALSE(d.error);
  EXPECT_EQ(d.data, text);
}

TEST(HttpFileEx, BrokenGzipIsAnError) {
  const std::string text = "Daten, die nicht vollst\xE4ndig ankommen\n" + Noise(5000);
  // Without flags the header is exactly 10 bytes and the trailer the last 8, CRC-32 first and then
  // the length. The offsets used below rely on this.
  const std::string good = Member(text, 0);
  std::string badCrc = good;
  badCrc[badCrc.size() - 8] ^= 0x55;
  std::string badData = good;
  badData[10] = static_cast<char>(0xFF);  // first deflate byte: an invalid block type
  struct Case {
    const char* what;
    std::string body;
    // True demands that some data arrives before the error; false demands nothing about the data.
    bool someDataFirst;
  };
  // A lone 0x1F at the end of the body counts as a cut header and fails, whereas 0x1F followed by
  // another byte than 0x8B passes as plain text.
  const Case cases[] = {
      {"wrong CRC-32", badCrc, true},
      {"cut in the trailer", good.substr(0, good.size() - 5), true},
      {"cut before the trailer", good.substr(0, good.size() - 8), true},
      {"cut in the deflate data", good.substr(0, good.size() / 2), true},
      {"cut in the header", good.substr(0, 5), false},
      {"cut after the magic byte", good.substr(0, 1), false},
      {"method other than deflate", std::string("\x1F\x8B\x07\x00", 4) + good.substr(4), false},
      {"reserved flag", std::string("\x1F\x8B\x08\x20", 4) + good.substr(4), false},
      {"broken deflate data", badData, false},
      {"second member broken", GzipBytes("eins\n") + badCrc, true},
  };
  for (const Case& c : cases) {
    ScriptedFile file(kGzipHeaders, c.body);
    CHttpFileEx reader(&file);
    Drained d = ReadAll(reader, 1000);
    EXPECT_TRUE(d.error) << c.what;
    EXPECT_TRUE(reader.HasError()) << c.what;
    if (c.someDataFirst) {
      EXPECT_FALSE(d.data.empty()) << c.what;
    }
    // Every later read keeps reporting the error.
    char b;
    EXPECT_EQ(reader.Read(&b, 1), CHttpFileEx::kReadError) << c.what;
    std::string line;
    EXPECT_FALSE(reader.ReadString(line)) << c.what;
  }
}

// The checksum can only be compared after the last data byte, so all three lines come out first
// and the fourth call meets the error.
TEST(HttpFileEx, WrongCrcDeliversTheLinesThenStops) {
  const std::string text = "a\nb\nc\n";
  std::string body = Member(text, 0);
  body[body.size() - 8] ^= 1;
  ScriptedFile file(kGzipHeaders, body);
  CHttpFileEx reader(&file);
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadString(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(reader.HasError());
}

TEST(HttpFileEx, EmptyGzipBodyIsJustEmpty) {
  Drained d = Decode(kGzipHeaders, "");
  EXPECT_FALSE(d.error);
  EXPECT_TRUE(d.data.empty());
  Drained empty = Decode(kGzipHeaders, GzipBytes(""));
  EXPECT_FALSE(empty.error);
  EXPECT_TRUE(empty.data.empty());
}

TEST(HttpFileEx, ReadStringLines) {
  const std::string text = std::string("x\r\n\nmit\0null\nletzte ohne Ende", 29);
  for (const std::string& headers : {kGzipHeaders, Headers("")}) {
    const std::string body = headers == kGzipHeaders ? GzipBytes(text) : text;
    ScriptedFile file(headers, body);
    CHttpFileEx reader(&file);
    std::string line;
    EXPECT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "x\r");  // the carriage return stays
    EXPECT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "mit*null");  // a zero byte shows as "*"
    // False means that no line feed ended the line, yet line still holds the rest of the text.
    // Only the call after that returns an empty line.
    EXPECT_FALSE(reader.ReadString(line));
    EXPECT_EQ(line, "letzte ohne Ende");
    EXPECT_FALSE(reader.ReadString(line));
    EXPECT_EQ(line, "");
  }
}

TEST(HttpFileEx, AnnouncedLengthClosesTheFileEarly) {
  const std::string text = "kleine Seite\n";
  const std::string body = GzipBytes(text);
  ScriptedFile file(Headers("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), body);
  {
    CHttpFileEx reader(&file);
    // The announced length counts the compressed bytes on the wire, not the decoded text.
    EXPECT_EQ(reader.ContentLength(), static_cast<int>(body.size()));
    EXPECT_FALSE(file.IsOpen());  // the first block brought every announced byte
    Drained d = ReadAll(reader, 3);
    EXPECT_FALSE(d.error);
    EXPECT_EQ(d.data, text);
    EXPECT_EQ(file.readsAfterClose, 0);
  }
  // One read in total: once the announced bytes are in, the reader doesn't ask the file again just
  // to find its end.
  EXPECT_EQ(file.reads, 1);
}

TEST(HttpFileEx, ContentLengthThatIsNoNumberCountsAsMissing) {
  // The third value is all digits but too large for a 32-bit int, so it counts as missing like the
  // others.
  for (const char* value : {"abc", "-5", "99999999999", ""}) {
    ScriptedFile file(Headers(std::string("Content-Length: ") + value + "\r\n"), "x");
    CHttpFileEx reader(&file);
    EXPECT_EQ(reader.ContentLength(), -1) << value;
  }
}

TEST(HttpFileEx, SmallBlocksFromTheServer) {
  const std::string text = Noise(20000) + "\nEnde";
  // A gzip header has at least 10 bytes and the trailer 8, so neither fits in one block of 7 and
  // the reader must carry its state across reads.
  ScriptedFile file(kGzipHeaders, GzipBytes(text) + GzipBytes(text), 7);
  CHttpFileEx reader(&file);
  Drained d = ReadAll(reader, 333);
  EXPECT_FALSE(d.error);
  EXPECT_EQ(d.data, text + text);
}

TEST(HttpFileEx, DecodedSizeIsCapped) {
  const std::string text = Noise(10000);
  for (std::size_t chunk : {std::size_t{1}, std::size_t{999}, std::size_t{1 << 16}}) {
    CHttpFileEx::Options exact;
    // A text of exactly the cap must pass; one byte less and the reader delivers up to the cap,
    // then reports the error on a later read.
    exact.maxDecodedBytes = text.size();
    Drained fits = Decode(kGzipHeaders, GzipBytes(text), chunk, exact);
    EXPECT_FALSE(fits.error) << chunk;
    EXPECT_EQ(fits.data, text);

    CHttpFileEx::Options smaller;
    smaller.maxDecodedBytes = text.size() - 1;
    ScriptedFile file(kGzipHeaders, GzipBytes(text));
    CHttpFileEx reader(&file, smaller);
    Drained over = ReadAll(reader, chunk);
    EXPECT_TRUE(over.error) << chunk;
    EXPECT_TRUE(reader.TooLarge());
    EXPECT_EQ(over.data, text.substr(0, text.size() - 1));
  }
  // Two members together count, and a plain body as well.
  CHttpFileEx::Options cap;
  // 8 + 8 = 16 bytes break the cap, 7 + 8 = 15 just meet it.
  cap.maxDecodedBytes = 15;
  EXPECT_TRUE(Decode(kGzipHeaders, GzipBytes("12345678") + GzipBytes("12345678"), 4096, cap).error);
  EXPECT_FALSE(Decode(kGzipHeaders, GzipBytes("1234567") + GzipBytes("12345678"), 4096, cap).error);
  EXPECT_TRUE(Decode(Headers(""), "1234567890123456", 4096, cap).error);
}

TEST(HttpFileEx, GzipBombStopsAtTheCap) {
  const std::string bomb = GzipBytes(std::string(32u * 1024 * 1024, '\0'));  // about 32 KB on the wire
  ASSERT_LT(bomb.size(), 100000u);
  CHttpFileEx::Options cap;
  cap.maxDecodedBytes = 1024 * 1024;
  ScriptedFile file(kGzipHeaders, bomb);
  CHttpFileEx reader(&file, cap);
  Drained d = ReadAll(reader, 65536);
  EXPECT_TRUE(d.error);
  EXPECT_TRUE(reader.TooLarge());
  EXPECT_EQ(d.data.size(), cap.maxDecodedBytes);
  // Reading by lines ends too (the zero bytes show as "*").
  ScriptedFile again(kGzipHeaders, bomb);
  CHttpFileEx lines(&again, cap);
  std::string line;
  // The decoded zeros contain no line feed, so without the cap this one line would grow to 32 MiB.
  EXPECT_FALSE(lines.ReadString(line));
  EXPECT_EQ(line.size(), cap.maxDecodedBytes);
}

// Returning Z_NULL makes zlib's inflate setup fail for lack of memory. NoFree goes with it, as
// nothing was ever allocated.
voidpf RefuseAlloc(voidpf, uInt, uInt) { return Z_NULL; }
void NoFree(voidpf, voidpf) {}

TEST(HttpFileEx, FailedInflateStartIsAnError) {
  CHttpFileEx::Options broken;
  broken.zalloc = RefuseAlloc;
  broken.zfree = NoFree;
  Drained gz = Decode(kGzipHeaders, GzipBytes("Inhalt"), 4096, broken);
  EXPECT_TRUE(gz.error);
  EXPECT_TRUE(gz.data.empty());
  // A plain body needs no inflating and still comes through.
  Drained plain = Decode(Headers(""), "Inhalt", 4096, broken);
  EXPECT_FALSE(plain.error);
  EXPECT_EQ(plain.data, "Inhalt");
}

TEST(HttpFileEx, DestructorClosesButDoesNotDeleteTheFile) {
  auto file = std::make_unique<ScriptedFile>(Headers(""), "abc");
  { CHttpFileEx reader(file.get()); }
  // Exactly one close, and the unique_ptr can still be queried and remains the one to delete the
  // file.
  EXPECT_EQ(file->closes, 1);
  EXPECT_FALSE(file->IsOpen());
}

TEST(HttpFileEx, ReadsAnAnswerFromTheServer) {
  TestHttpServer srv;
  const std::string page = "<html>\r\n<body>Fahrzeug \xE4</body>\r\n</html>";
  TestHttpResponse plain = TestHttpResponse::Gzip(page);
  TestHttpResponse chunked = TestHttpResponse::Gzip(page);
  chunked.chunked = true;
  srv.On("/p", plain);
  srv.On("/c", chunked);
  for (const char* path : {"/p", "/c"}) {
    HttpRequest req;
    req.url = srv.Url(path);
    CHttpFile file(HttpSend(req));
    EXPECT_EQ(file.StatusCode(), 200);
    CHttpFileEx reader(&file);
    EXPECT_TRUE(reader.IsGzip());
    std::string text, line;
    bool more;
    // The last line has no line feed and arrives together with false, so text is appended before
    // the result is tested. The line feeds are dropped and the carriage returns kept, hence the
    // expected string below.
    do {
      more = reader.ReadString(line);
      text += line;
    } while (more);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(text, "<html>\r<body>Fahrzeug \xE4</body>\r</html>") << path;
  }
}

}  // namespace
