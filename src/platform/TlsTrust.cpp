#include "platform/TlsTrust.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mu;
std::string g_override;

struct BioDeleter {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct X509Deleter {
  void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

// The certificates of a PEM file; empty with problem set when there are none.
std::vector<X509Ptr> ReadBundle(const std::string& path, std::string& problem) {
  std::vector<X509Ptr> certs;
  std::unique_ptr<BIO, BioDeleter> bio(BIO_new_file(path.c_str(), "r"));
  if (!bio) {
    problem = "TAMARO_CA_FILE \"" + path + "\" cannot be read";
    return certs;
  }
  while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) certs.emplace_back(x);
  if (certs.empty()) problem = "TAMARO_CA_FILE \"" + path + "\" holds no PEM certificate";
  return certs;
}

// Adds the bundle to the store libcurl has just set up for one TLS connection.
// libcurl keeps that store for the handle's later connections (loading the
// system's bundle for each one costs more than the transfer of a small
// file), so the bundle stays trusted by a handle that has used it once;
// adding it again is harmless.
CURLcode OnSslContext(CURL*, void* sslContext, void*) {
  const std::string path = TlsCaFile();
  if (path.empty()) return CURLE_OK;
  std::string problem;
  std::vector<X509Ptr> certs = ReadBundle(path, problem);
  if (certs.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return CURLE_SSL_CACERT_BADFILE;
  }
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (!store) return CURLE_SSL_CACERT_BADFILE;
  for (const X509Ptr& cert : certs) X509_STORE_add_cert(store, cert.get());  // a repeat is harmless
  return CURLE_OK;
}

}  // namespace

std::string TlsCaFile() {
  {
    std::lock_guard<std::mutex> lock(g_mu);
    if (!g_override.empty()) return g_override;
  }
  const char* env = std::getenv("TAMARO_CA_FILE");
  return env ? std::string(env) : std::string();
}

void SetTlsCaFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_override = path;
}

void ApplyTlsTrust(void* handle) {
  CURL* curl = static_cast<CURL*>(handle);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, nullptr);
}

std::string TlsTrustProblem() {
  const std::string path = TlsCaFile();
  if (path.empty()) return {};
  std::string problem;
  ReadBundle(path, problem);
  return problem;
}
