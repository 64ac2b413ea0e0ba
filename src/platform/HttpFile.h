#pragma once
// An HTTP answer opened as a file, the way Windows' internet library hands a
// response to its caller: the status and headers can be asked for, the body
// is read in blocks or lines. The body bytes come from the transport
// (HttpTransport.h) as the server sent them.
#include "platform/HttpTransport.h"

#include <cstddef>
#include <string>
#include <string_view>

class CHttpFile {
 public:
  CHttpFile() = default;
  // The answer of a finished request.
  explicit CHttpFile(HttpResult response);
  // A status, raw header block and body given directly (tests, stored answers).
  CHttpFile(int status, std::string rawHeaders, std::string body);
  virtual ~CHttpFile() = default;
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  int StatusCode() const { return status_; }
  // Status line and header lines, each ending in CR LF.
  const std::string& RawHeaders() const { return rawHeaders_; }
  // First value of a response header; false when it is missing.
  bool QueryInfo(std::string_view name, std::string& value) const;

  // Up to count bytes of the body; 0 at the end or once the file is closed.
  virtual std::size_t Read(void* buffer, std::size_t count);
  // One line of the body without its line end (LF, or CR LF). False when
  // nothing was left to read; a last line without line feed comes with true.
  virtual bool ReadString(std::string& line);
  virtual void Close();
  bool IsOpen() const { return open_; }

 protected:
  int status_ = -1;
  std::string rawHeaders_;
  std::string body_;
  std::size_t pos_ = 0;
  bool open_ = true;
};
