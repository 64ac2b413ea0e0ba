#include "support/TestTls.h"

#include "support/TempDir.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>

namespace {

struct Deleters {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleters>;
using CertPtr = std::unique_ptr<X509, Deleters>;

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("test TLS: bad extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

CertPtr MakeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
  CertPtr cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tamaro tests"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (ca) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  }
  if (!X509_sign(cert.get(), issuerKey, EVP_sha256())) throw std::runtime_error("test TLS: signing failed");
  return cert;
}

void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) throw std::runtime_error("test TLS: cannot write " + path);
  bool ok = cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  chmod(path.c_str(), 0644);
  if (!ok) throw std::runtime_error("test TLS: cannot write " + path);
}

struct State {
  TempDir dir;
  TestTlsFiles files;
  SSL_CTX* server = nullptr;
};

State& Make() {
  static State* state = [] {
    auto* s = new State;  // lives as long as the process; its folder is removed at exit below
    chmod(s->dir.str().c_str(), 0755);
    KeyPtr caKey(EVP_EC_gen("P-256"));
    KeyPtr serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) throw std::runtime_error("test TLS: key generation failed");
    CertPtr ca = MakeCert(caKey.get(), "Tamaro test CA", 1, nullptr, caKey.get(), true);
    CertPtr server = MakeCert(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), false);
    s->files.caFile = s->dir.str() + "/ca.pem";
    s->files.certFile = s->dir.str() + "/server.pem";
    s->files.keyFile = s->dir.str() + "/server.key";
    WritePem(s->files.caFile, ca.get(), nullptr);
    WritePem(s->files.certFile, server.get(), nullptr);
    WritePem(s->files.keyFile, nullptr, serverKey.get());
    s->server = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(s->server, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate(s->server, server.get()) != 1 ||
        SSL_CTX_use_PrivateKey(s->server, serverKey.get()) != 1)
      throw std::runtime_error("test TLS: server context failed");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(state->dir.path(), ec);
    });
    return s;
  }();
  return *state;
}

}  // namespace

const TestTlsFiles& TestTls() { return Make().files; }

SSL_CTX* TestTlsServerContext() { return Make().server; }
