/*
 * Serves a response already held in memory as a readable file. Read and ReadString advance the
 * same position, so mixed calls each go on where the last one stopped. Close only clears a flag:
 * status and headers can still be asked for.
 */
#include "platform/HttpFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

CHttpFile::CHttpFile(HttpResult response)
    : status_(response.status), rawHeaders_(std::move(response.rawHeaders)), body_(std::move(response.body)) {}

CHttpFile::CHttpFile(int status, std::string rawHeaders, std::string body)
    : status_(status), rawHeaders_(std::move(rawHeaders)), body_(std::move(body)) {}

bool CHttpFile::QueryInfo(std::string_view name, std::string& value) const {
  return FindHttpHeader(rawHeaders_, name, value);
}

std::size_t CHttpFile::Read(void* buffer, std::size_t count) {
  if (!open_ || pos_ >= body_.size() || count == 0) return 0;
  std::size_t n = std::min(count, body_.size() - pos_);
  std::memcpy(buffer, body_.data() + pos_, n);
  pos_ += n;
  return n;
}

bool CHttpFile::ReadString(std::string& line) {
  line.clear();
  if (!open_ || pos_ >= body_.size()) return false;
  std::size_t end = body_.find('\n', pos_);
  if (end == std::string::npos) {
    // Without a line feed the rest is returned as it is, including a trailing CR.
    line.assign(body_, pos_, std::string::npos);
    pos_ = body_.size();
    return true;
  }
  line.assign(body_, pos_, end - pos_);
  pos_ = end + 1;
  // Removes one CR at most; an empty line still returns true.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void CHttpFile::Close() { open_ = false; }
