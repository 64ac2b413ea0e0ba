#pragma once
// The redirect table: outside URL prefixes mapped to local servers, so that
// scripted runs and tests talk to servers on 127.0.0.1 instead of the real
// marketplaces. It is applied inside the HTTP transport only; everything
// above it keeps seeing (and logging) the original URL.
//
// Table text: entries "prefix=target" separated by ";", for example
//   https://www.autoscout24.de=http://127.0.0.1:8081;http://maker.example=http://127.0.0.1:8082
// A URL that starts with a prefix (letters compared without case) has that
// prefix replaced by the target. The prefix must end at "/", "?", "#" or the
// end of the URL unless it ends in "/" itself, so "http://a.example" does not
// catch "http://a.example.org". The longest matching prefix wins.
//
// The table comes from the environment variable TAMARO_REDIRECT, read at the
// first request; tests replace it with SetHttpRedirects.
#include <string>
#include <string_view>

// The URL the transport really requests for url (url itself when no entry matches).
std::string MapHttpRedirect(const std::string& url);

// Replaces the table with the given text (for tests and scripted runs).
void SetHttpRedirects(std::string_view table);
// Forgets a table set by SetHttpRedirects; TAMARO_REDIRECT applies again.
void ResetHttpRedirects();

// Sets a table for the life of a scope.
class ScopedHttpRedirects {
 public:
  explicit ScopedHttpRedirects(std::string_view table) { SetHttpRedirects(table); }
  ~ScopedHttpRedirects() { ResetHttpRedirects(); }
  ScopedHttpRedirects(const ScopedHttpRedirects&) = delete;
  ScopedHttpRedirects& operator=(const ScopedHttpRedirects&) = delete;
};
