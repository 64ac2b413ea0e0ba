#pragma once
// Reads the body of an HTTP answer that may be gzip-encoded (one or more
// gzip members one after the other), as if it were a plain text file. A body
// whose headers do not announce gzip, or that does not start like a gzip
// member, is handed out unchanged. The deflate data itself is inflated by zlib.
//
// The decoded size is capped (a small body cannot blow up into gigabytes):
// going past the cap ends the reading with an error, exactly the cap is fine.
// A member cut off anywhere (header, data, trailer), a CRC-32 mismatch, a bad
// header and a failed start of zlib are errors as well.
#include "platform/HttpFile.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CHttpFileEx {
 public:
  struct Options {
    std::size_t maxDecodedBytes = 64u * 1024 * 1024;
    // Allocation functions handed to zlib (null: zlib's own).
    alloc_func zalloc = nullptr;
    free_func zfree = nullptr;
    void* opaque = nullptr;
  };

  // Returned by Read after an error.
  static constexpr std::size_t kReadError = static_cast<std::size_t>(-1);

  // The file stays owned by the caller; the reader closes it once every
  // announced byte has been fetched and at its own end.
  explicit CHttpFileEx(CHttpFile* file);
  CHttpFileEx(CHttpFile* file, const Options& options);
  ~CHttpFileEx();
  CHttpFileEx(const CHttpFileEx&) = delete;
  CHttpFileEx& operator=(const CHttpFileEx&) = delete;

  // Bytes placed in buffer; 0 at the end of the body; kReadError after an
  // error (a read that ran into an error hands out what it decoded before it,
  // the next read reports the error).
  std::size_t Read(void* buffer, std::size_t count);
  // One line without its line feed (a carriage return before it stays; a zero
  // byte becomes "*"). True when the line ended with a line feed; false at the
  // end of the body or after an error, with the unfinished last line in line.
  bool ReadString(std::string& line);

  bool IsGzip() const { return m_bGzip; }
  bool HasError() const { return m_nError == Z_DATA_ERROR; }
  bool TooLarge() const { return m_bTooLarge; }
  int ContentLength() const { return m_nContentLength; }

 private:
  int GetByte();  // next raw byte, or -1 at the end
  std::uint32_t GetLong();
  void CheckHeader();
  void Refill();
  void UpdateCrc(const Bytef* from, const Bytef* to);

  CHttpFile* m_pHttpFile;
  bool m_bHttpClosed = false;
  int m_nContentLength = -1;
  bool m_bGzip = false;
  long long m_nFetched = 0;
  z_stream m_stream{};
  Bytef* m_pInBuffer = nullptr;
  bool m_bEof = false;
  bool m_bTransparent = false;
  int m_nError = Z_OK;
  std::uint32_t m_nCrc = 0;

  bool m_bInflateReady = false;
  bool m_bTooLarge = false;
  std::size_t m_nMaxDecoded;
  std::size_t m_nDelivered = 0;
  // Bytes given back after a failed look for a gzip header; read before the input buffer.
  Bytef m_pending[2] = {0, 0};
  int m_nPending = 0;
};
