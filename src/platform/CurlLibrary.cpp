// libcurl, loaded when the program first uses it.
//
// libcurl pulls some twenty further libraries into the process (Kerberos,
// LDAP, SSH, RTMP, a second TLS library, ...). Linked the usual way, every
// start maps and relocates all of them before the window can show; loaded
// here, the first request pays that once, on whichever thread makes it.
//
// The program calls libcurl's functions by their own names; this file defines
// those the program uses and forwards each call to the library's function.
// Nothing else in the process sees these definitions (the executable does not
// export them), so libcurl's own calls stay inside libcurl.
//
// When the library cannot be loaded, every call fails with CURLE_FAILED_INIT
// (or a null handle) and curl_easy_strerror names the reason, so a request
// ends with a clear error instead of the program not starting at all.
#define CURL_DISABLE_TYPECHECK  // the definitions below take the plain signatures
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace {

constexpr const char* kCurlLibrary = "libcurl.so.4";

struct CurlFunctions {
  void* library = nullptr;
  std::string failure;  // why the library could not be loaded
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  void (*free)(void*) = nullptr;
  CURLU* (*url)() = nullptr;
  void (*url_cleanup)(CURLU*) = nullptr;
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
  CURLUcode (*url_get)(CURLU*, CURLUPart, char**, unsigned int) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
};

template <class F>
bool Bind(void* library, const char* name, F*& target) {
  target = reinterpret_cast<F*>(dlsym(library, name));
  return target != nullptr;
}

CurlFunctions LoadCurl() {
  CurlFunctions f;
  f.library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!f.library) {
    const char* why = dlerror();
    f.failure = std::string(kCurlLibrary) + " konnte nicht geladen werden" + (why ? std::string(": ") + why : "");
    return f;
  }
  void* l = f.library;
  const bool all = Bind(l, "curl_global_init", f.global_init) && Bind(l, "curl_easy_init", f.easy_init) &&
                   Bind(l, "curl_easy_setopt", f.easy_setopt) && Bind(l, "curl_easy_perform", f.easy_perform) &&
                   Bind(l, "curl_easy_cleanup", f.easy_cleanup) && Bind(l, "curl_easy_getinfo", f.easy_getinfo) &&
                   Bind(l, "curl_easy_strerror", f.easy_strerror) && Bind(l, "curl_easy_reset", f.easy_reset) &&
                   Bind(l, "curl_slist_append", f.slist_append) &&
                   Bind(l, "curl_slist_free_all", f.slist_free_all) && Bind(l, "curl_free", f.free) &&
                   Bind(l, "curl_url", f.url) && Bind(l, "curl_url_cleanup", f.url_cleanup) &&
                   Bind(l, "curl_url_set", f.url_set) && Bind(l, "curl_url_get", f.url_get) &&
                   Bind(l, "curl_multi_init", f.multi_init) && Bind(l, "curl_multi_add_handle", f.multi_add_handle) &&
                   Bind(l, "curl_multi_remove_handle", f.multi_remove_handle) &&
                   Bind(l, "curl_multi_perform", f.multi_perform) && Bind(l, "curl_multi_poll", f.multi_poll) &&
                   Bind(l, "curl_multi_info_read", f.multi_info_read) &&
                   Bind(l, "curl_multi_cleanup", f.multi_cleanup);
  if (!all) {
    // Too old a library: none of it is used. It stays loaded (harmless).
    f = CurlFunctions{};
    f.failure = std::string(kCurlLibrary) + " bietet nicht alle benötigten Funktionen";
  }
  return f;
}

// The library's functions; loaded once, on the first call from any thread.
const CurlFunctions& Curl() {
  static const CurlFunctions functions = LoadCurl();
  return functions;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) { return Curl().global_init ? Curl().global_init(flags) : CURLE_FAILED_INIT; }

CURL* curl_easy_init(void) { return Curl().easy_init ? Curl().easy_init() : nullptr; }

// The value's type follows from the option's number range (curl.h: CURLOPTTYPE_*).
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  if (!Curl().easy_setopt || !curl) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    const long value = va_arg(args, long);
    result = Curl().easy_setopt(curl, option, value);
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    const curl_off_t value = va_arg(args, curl_off_t);
    result = Curl().easy_setopt(curl, option, value);
  } else {
    // Data, strings, lists, call-backs and blobs: all passed as one pointer.
    void* value = va_arg(args, void*);
    result = Curl().easy_setopt(curl, option, value);
  }
  va_end(args);
  return result;
}

CURLcode curl_easy_perform(CURL* curl) {
  return Curl().easy_perform && curl ? Curl().easy_perform(curl) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* curl) {
  if (Curl().easy_cleanup) Curl().easy_cleanup(curl);
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  if (!Curl().easy_getinfo || !curl) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* target = va_arg(args, void*);
  va_end(args);
  return Curl().easy_getinfo(curl, info, target);
}

const char* curl_easy_strerror(CURLcode code) {
  return Curl().easy_strerror ? Curl().easy_strerror(code) : Curl().failure.c_str();
}

void curl_easy_reset(CURL* curl) {
  if (Curl().easy_reset) Curl().easy_reset(curl);
}

curl_slist* curl_slist_append(curl_slist* list, const char* data) {
  return Curl().slist_append ? Curl().slist_append(list, data) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (Curl().slist_free_all) Curl().slist_free_all(list);
}

void curl_free(void* p) {
  if (Curl().free) Curl().free(p);
}

CURLU* curl_url(void) { return Curl().url ? Curl().url() : nullptr; }

void curl_url_cleanup(CURLU* handle) {
  if (Curl().url_cleanup) Curl().url_cleanup(handle);
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
  return Curl().url_set && handle ? Curl().url_set(handle, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
  return Curl().url_get && handle ? Curl().url_get(handle, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLM* curl_multi_init(void) { return Curl().multi_init ? Curl().multi_init() : nullptr; }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  return Curl().multi_add_handle ? Curl().multi_add_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  return Curl().multi_remove_handle ? Curl().multi_remove_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Curl().multi_perform ? Curl().multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ready) {
  return Curl().multi_poll ? Curl().multi_poll(multi, extra, extraCount, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* waiting) {
  return Curl().multi_info_read ? Curl().multi_info_read(multi, waiting) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return Curl().multi_cleanup ? Curl().multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

}  // extern "C"
