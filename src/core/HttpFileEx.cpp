/*
 * Hands out an HTTP body as decoded bytes, unwrapping gzip members by hand and leaving only raw
 * deflate data to zlib. The constructor already reads from the file, because it looks at the first
 * member's header; each read then either inflates or, in transparent mode, copies. Header and
 * trailer parsing takes bytes from the same zlib input window that inflating uses, so the position
 * carries over from one to the other. The error state holds zlib codes and steers everything: Z_OK
 * goes on, Z_STREAM_END is a clean end, and Z_DATA_ERROR stays set for good.
 */
#include "core/HttpFileEx.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kInBufferSize = 4096;

constexpr int kFlagHeaderCrc = 0x02;
constexpr int kFlagExtra = 0x04;
constexpr int kFlagName = 0x08;
constexpr int kFlagComment = 0x10;
constexpr int kFlagReserved = 0xE0;

// Content-Length as a non-negative 32-bit number; -1 when missing or not a number.
int ParseContentLength(const std::string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  if (i == end) return -1;
  long long v = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    // The range test runs after every digit, so v cannot overflow however long the text is:
    // "2147483647" is accepted, "2147483648" gives -1.
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) return -1;
  }
  return static_cast<int>(v);
}

}  // namespace

CHttpFileEx::CHttpFileEx(CHttpFile* file) : CHttpFileEx(file, Options()) {}

CHttpFileEx::CHttpFileEx(CHttpFile* file, const Options& options)
    : m_pHttpFile(file), m_nMaxDecoded(options.maxDecodedBytes) {
  std::string value;
  if (m_pHttpFile && m_pHttpFile->QueryInfo("Content-Length", value)) m_nContentLength = ParseContentLength(value);
  value.clear();
  // Finds "gzip" anywhere in the value, in lower case only, so "gzip, deflate" counts too.
  m_bGzip = m_pHttpFile && m_pHttpFile->QueryInfo("Content-Encoding", value) &&
            value.find("gzip") != std::string::npos;

  m_stream.zalloc = options.zalloc;
  m_stream.zfree = options.zfree;
  m_stream.opaque = options.opaque;
  m_nError = Z_OK;
  m_nCrc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
  m_pInBuffer = new Bytef[kInBufferSize];
  m_stream.next_in = m_pInBuffer;
  // An empty input window makes the first GetByte call Refill. The buffer and window must be set
  // up before CheckHeader runs below.
  m_stream.avail_in = 0;
  // Raw deflate: the gzip wrapping is read here.
  m_bInflateReady = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;

  // Without a file, reads return 0 at once, with no error.
  m_bEof = m_pHttpFile == nullptr;
  m_bTransparent = false;
  if (m_bGzip) {
    CheckHeader();
    // A real gzip body that zlib cannot take on is an error, not an empty page.
    if (!m_bTransparent && m_nError == Z_OK && !m_bInflateReady) m_nError = Z_DATA_ERROR;
  } else {
    m_bTransparent = true;
  }
}

// Calls Close on the file, so the file must outlive this reader.
CHttpFileEx::~CHttpFileEx() {
  if (m_pHttpFile) m_pHttpFile->Close();
  if (m_bInflateReady) inflateEnd(&m_stream);
  delete[] m_pInBuffer;
}

void CHttpFileEx::Refill() {
  std::size_t n = 0;
  if (!m_bHttpClosed && m_pHttpFile) {
    n = std::min(m_pHttpFile->Read(m_pInBuffer, kInBufferSize), kInBufferSize);
    m_nFetched += static_cast<long long>(n);
    // Counts bytes as fetched, before decoding, since Content-Length describes the encoded body.
    // With an unknown length (-1), fetching goes on until a read brings nothing.
    if (m_nContentLength >= 0 && m_nFetched >= m_nContentLength) {
      m_pHttpFile->Close();
      m_bHttpClosed = true;
    }
  }
  m_stream.next_in = m_pInBuffer;
  m_stream.avail_in = static_cast<uInt>(n);
}

int CHttpFileEx::GetByte() {
  // Bytes given back by CheckHeader come first, even when the end flag is set.
  if (m_nPending > 0) {
    int c = m_pending[0];
    m_pending[0] = m_pending[1];
    --m_nPending;
    return c;
  }
  if (m_bEof) return -1;
  if (m_stream.avail_in == 0) {
    Refill();
    if (m_stream.avail_in == 0) {
      m_bEof = true;
      return -1;
    }
  }
  m_stream.avail_in--;
  return *m_stream.next_in++;
}

// Least significant byte first: 78 56 34 12 (hex) gives 0x12345678. If the input ends early the
// partial value is returned, so callers must test m_nError before using it.
std::uint32_t CHttpFileEx::GetLong() {
  std::uint32_t x = 0;
  for (int i = 0; i < 4; ++i) {
    int c = GetByte();
    if (c == -1) {
      m_nError = Z_DATA_ERROR;
      return x;
    }
    x |= static_cast<std::uint32_t>(c) << (8 * i);
  }
  return x;
}

// Leaves its result in m_nError: Z_OK for a header or for plain data (then transparent),
// Z_STREAM_END when no byte is left, Z_DATA_ERROR for a bad or cut header. It also runs after each
// member, so plain bytes following a gzip member are handed out unchanged.
void CHttpFileEx::CheckHeader() {
  int c1 = GetByte();
  if (c1 != 0x1F) {
    if (c1 == -1) {
      m_nError = Z_STREAM_END;  // nothing more: the end of the data
    } else {
      m_pending[m_nPending++] = static_cast<Bytef>(c1);
      m_bTransparent = true;
      m_nError = Z_OK;
    }
    return;
  }
  int c2 = GetByte();
  if (c2 != 0x8B) {
    if (c2 == -1) {
      m_nError = Z_DATA_ERROR;  // a member cut off after its first byte
    } else {
      m_pending[m_nPending++] = static_cast<Bytef>(c1);
      m_pending[m_nPending++] = static_cast<Bytef>(c2);
      m_bTransparent = true;
      m_nError = Z_OK;
    }
    return;
  }
  int method = GetByte();
  int flags = GetByte();
  // A missing method byte is -1 and fails the first test.
  if (method != Z_DEFLATED || flags == -1 || (flags & kFlagReserved) != 0) {
    m_nError = Z_DATA_ERROR;
    return;
  }
  for (int i = 0; i < 6; ++i) GetByte();  // time, extra flags, operating system
  if (flags & kFlagExtra) {
    int lo = GetByte();
    int hi = GetByte();
    if (lo != -1 && hi != -1) {
      // Low byte first: 02 01 (hex) means 258 bytes to skip.
      int len = lo | (hi << 8);
      while (len-- > 0 && GetByte() != -1) {
      }
    }
  }
  if (flags & kFlagName) {
    int c;
    while ((c = GetByte()) != 0 && c != -1) {
    }
  }
  if (flags & kFlagComment) {
    int c;
    while ((c = GetByte()) != 0 && c != -1) {
    }
  }
  if (flags & kFlagHeaderCrc) {
    GetByte();
    GetByte();
  }
  // The skipping above ignores missing bytes because the end flag, once set, stays set; one test
  // here covers them all.
  m_nError = m_bEof ? Z_DATA_ERROR : Z_OK;
}

void CHttpFileEx::UpdateCrc(const Bytef* from, const Bytef* to) {
  if (to > from) m_nCrc = static_cast<std::uint32_t>(crc32(m_nCrc, from, static_cast<uInt>(to - from)));
}

std::size_t CHttpFileEx::Read(void* buffer, std::size_t count) {
  if (m_nError == Z_DATA_ERROR) return kReadError;
  if (m_bEof || count == 0) return 0;

  // Room for one byte past the cap, so that going past it shows.
  const std::size_t left = m_nMaxDecoded - m_nDelivered;
  // The guard keeps an unlimited cap from wrapping to 0.
  const std::size_t allowed = left == static_cast<std::size_t>(-1) ? left : left + 1;
  const std::size_t room = std::min({count, allowed, static_cast<std::size_t>(UINT_MAX)});

  auto* const out = static_cast<Bytef*>(buffer);
  m_stream.next_out = out;
  m_stream.avail_out = static_cast<uInt>(room);
  const Bytef* crcStart = out;

  while (m_stream.avail_out != 0) {
    if (m_bTransparent) {
      std::size_t want = m_stream.avail_out;
      std::size_t n = 0;
      Bytef* dst = m_stream.next_out;
      while (m_nPending > 0 && n < want) dst[n++] = static_cast<Bytef>(GetByte());
      // Order matters: given-back bytes, then the input window, then the file directly into the
      // caller's memory.
      std::size_t fromBuffer = std::min<std::size_t>(want - n, m_stream.avail_in);
      if (fromBuffer > 0) {
        std::memcpy(dst + n, m_stream.next_in, fromBuffer);
        m_stream.next_in += fromBuffer;
        m_stream.avail_in -= static_cast<uInt>(fromBuffer);
        n += fromBuffer;
      }
      if (n < want && !m_bHttpClosed && m_pHttpFile) {
        std::size_t got = std::min(m_pHttpFile->Read(dst + n, want - n), want - n);
        m_nFetched += static_cast<long long>(got);
        n += got;
        if (m_nContentLength >= 0 && m_nFetched >= m_nContentLength) {
          m_pHttpFile->Close();
          m_bHttpClosed = true;
        }
      }
      m_stream.next_out += n;
      m_stream.avail_out -= static_cast<uInt>(n);
      m_stream.total_in += n;
      m_stream.total_out += n;
      // A short count is not the end; only a pass that brings nothing is.
      if (n == 0) m_bEof = true;
      break;
    }

    if (m_stream.avail_in == 0 && !m_bEof) {
      Refill();
      if (m_stream.avail_in == 0) m_bEof = true;
    }
    m_nError = inflate(&m_stream, Z_NO_FLUSH);

    if (m_nError == Z_STREAM_END) {
      // The CRC must cover this member's last output before the comparison, and moving crcStart
      // keeps those bytes out of the next member's sum.
      UpdateCrc(crcStart, m_stream.next_out);
      crcStart = m_stream.next_out;
      const std::uint32_t crc = GetLong();
      if (m_nError != Z_DATA_ERROR) {
        if (crc != m_nCrc) {
          m_nError = Z_DATA_ERROR;
        } else {
          // Still has to be consumed, or the next header would be looked for four bytes too early.
          GetLong();  // the member's length is not checked
          if (m_nError != Z_DATA_ERROR) {
            CheckHeader();
            if (m_nError == Z_OK) {
              // inflateReset zeroes the totals, so they are carried across members by hand.
              const uLong totalIn = m_stream.total_in, totalOut = m_stream.total_out;
              inflateReset(&m_stream);
              m_stream.total_in = totalIn;
              m_stream.total_out = totalOut;
              m_nCrc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
            }
          }
        }
      }
    } else if (m_nError != Z_OK) {
      // Broken deflate data, or no progress possible because the input ended.
      m_nError = Z_DATA_ERROR;
    } else if (m_bEof) {
      // The input ended inside a member: the body was cut off.
      m_nError = Z_DATA_ERROR;
    }
    if (m_nError != Z_OK || m_bEof) break;
  }
  // The next call may bring another buffer, so an unfinished member's bytes are summed now.
  if (!m_bTransparent) UpdateCrc(crcStart, m_stream.next_out);

  std::size_t produced = static_cast<std::size_t>(m_stream.next_out - out);
  m_nDelivered += produced;
  if (m_nDelivered > m_nMaxDecoded) {
    // With a cap of 10 and 8 delivered, up to 3 bytes are decoded; if all 3 arrive, 2 are handed
    // out and the next read reports the error.
    produced -= m_nDelivered - m_nMaxDecoded;
    m_nDelivered = m_nMaxDecoded;
    m_bTooLarge = true;
    m_nError = Z_DATA_ERROR;
  }
  // Nothing produced because of an error: say so now, 0 only ever means the end.
  if (produced == 0 && m_nError == Z_DATA_ERROR) return kReadError;
  return produced;
}

bool CHttpFileEx::ReadString(std::string& line) {
  line.clear();
  for (;;) {
    unsigned char c = 0;
    std::size_t n = Read(&c, 1);
    // Both cases return false; HasError tells a failure from the normal end.
    if (n == 0 || n == kReadError) return false;
    if (c == '\n') return true;
    line += c == 0 ? '*' : static_cast<char>(c);
  }
}
