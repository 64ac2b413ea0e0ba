// OpenSSL and libpsl, loaded when the program first uses them.
//
// Linked the usual way, every start maps and relocates libcrypto, libssl,
// libpsl and libpsl's two Unicode libraries before the window can show,
// although a start with no stored passwords uses none of them. Loaded here,
// the first digest, random key, password, certificate bundle or cookie pays
// that once, on whichever thread gets there first.
//
// As with libcurl (CurlLibrary.cpp), the program calls the functions by their
// own names; this file defines those it uses and forwards each call to the
// library's function. The executable does not export these definitions, so
// the libraries' own calls stay inside them.
//
// When a library cannot be loaded the calls fail as the library reports
// failures: null pointers, 0 or -1, no suffix list. OPENSSL_cleanse still
// wipes the memory.
#include <libpsl.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <dlfcn.h>

#include <cstddef>

namespace {

// A library opened once, on the first call from any thread; null when it
// cannot be loaded.
void* Open(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* Crypto() {
  static void* const library = Open("libcrypto.so.3");
  return library;
}

void* Ssl() {
  static void* const library = Open("libssl.so.3");
  return library;
}

void* Psl() {
  static void* const library = Open("libpsl.so.5");
  return library;
}

template <class F>
F* Find(void* library, const char* name) {
  return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
}

}  // namespace

// The library's function of the same name as the one being defined, looked
// up once; null when the library or the function is missing.
#define TAMARO_LIBRARY_FUNCTION(library, name)                              \
  static decltype(&name) const real = Find<decltype(name)>(library(), #name)

extern "C" {

// ---- libcrypto ----

int RAND_bytes(unsigned char* buf, int num) {
  TAMARO_LIBRARY_FUNCTION(Crypto, RAND_bytes);
  return real ? real(buf, num) : -1;
}

void OPENSSL_cleanse(void* ptr, size_t len) {
  TAMARO_LIBRARY_FUNCTION(Crypto, OPENSSL_cleanse);
  if (real) {
    real(ptr, len);
    return;
  }
  volatile unsigned char* p = static_cast<volatile unsigned char*>(ptr);
  for (size_t i = 0; i < len; ++i) p[i] = 0;
}

EVP_MD* EVP_MD_fetch(OSSL_LIB_CTX* ctx, const char* algorithm, const char* properties) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_MD_fetch);
  return real ? real(ctx, algorithm, properties) : nullptr;
}

const EVP_MD* EVP_md5(void) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_md5);
  return real ? real() : nullptr;
}

int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
               ENGINE* impl) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_Digest);
  return real ? real(data, count, md, size, type, impl) : 0;
}

EVP_MD_CTX* EVP_MD_CTX_new(void) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_MD_CTX_new);
  return real ? real() : nullptr;
}

void EVP_MD_CTX_free(EVP_MD_CTX* ctx) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_MD_CTX_free);
  if (real) real(ctx);
}

int EVP_DigestInit_ex(EVP_MD_CTX* ctx, const EVP_MD* type, ENGINE* impl) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_DigestInit_ex);
  return real ? real(ctx, type, impl) : 0;
}

int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* data, size_t count) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_DigestUpdate);
  return real ? real(ctx, data, count) : 0;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* size) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_DigestFinal_ex);
  return real ? real(ctx, md, size) : 0;
}

const EVP_CIPHER* EVP_aes_256_gcm(void) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_aes_256_gcm);
  return real ? real() : nullptr;
}

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new(void) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_CIPHER_CTX_new);
  return real ? real() : nullptr;
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_CIPHER_CTX_free);
  if (real) real(ctx);
}

int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_CIPHER_CTX_ctrl);
  return real ? real(ctx, type, arg, ptr) : 0;
}

int EVP_EncryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
                       const unsigned char* iv) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_EncryptInit_ex);
  return real ? real(ctx, cipher, impl, key, iv) : 0;
}

int EVP_EncryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_EncryptUpdate);
  return real ? real(ctx, out, outl, in, inl) : 0;
}

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_EncryptFinal_ex);
  return real ? real(ctx, out, outl) : 0;
}

int EVP_DecryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
                       const unsigned char* iv) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_DecryptInit_ex);
  return real ? real(ctx, cipher, impl, key, iv) : 0;
}

int EVP_DecryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_DecryptUpdate);
  return real ? real(ctx, out, outl, in, inl) : 0;
}

int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl) {
  TAMARO_LIBRARY_FUNCTION(Crypto, EVP_DecryptFinal_ex);
  return real ? real(ctx, outm, outl) : 0;
}

BIO* BIO_new_file(const char* filename, const char* mode) {
  TAMARO_LIBRARY_FUNCTION(Crypto, BIO_new_file);
  return real ? real(filename, mode) : nullptr;
}

int BIO_free(BIO* a) {
  TAMARO_LIBRARY_FUNCTION(Crypto, BIO_free);
  return real ? real(a) : 0;
}

X509* PEM_read_bio_X509(BIO* bp, X509** x, pem_password_cb* cb, void* u) {
  TAMARO_LIBRARY_FUNCTION(Crypto, PEM_read_bio_X509);
  return real ? real(bp, x, cb, u) : nullptr;
}

void X509_free(X509* a) {
  TAMARO_LIBRARY_FUNCTION(Crypto, X509_free);
  if (real) real(a);
}

int X509_STORE_add_cert(X509_STORE* store, X509* x) {
  TAMARO_LIBRARY_FUNCTION(Crypto, X509_STORE_add_cert);
  return real ? real(store, x) : 0;
}

// ---- libssl (called with libcurl's TLS context, so it is loaded by then) ----

X509_STORE* SSL_CTX_get_cert_store(const SSL_CTX* ctx) {
  TAMARO_LIBRARY_FUNCTION(Ssl, SSL_CTX_get_cert_store);
  return real ? real(ctx) : nullptr;
}

// ---- libpsl ----

const psl_ctx_t* psl_builtin(void) {
  TAMARO_LIBRARY_FUNCTION(Psl, psl_builtin);
  return real ? real() : nullptr;
}

psl_ctx_t* psl_latest(const char* fname) {
  TAMARO_LIBRARY_FUNCTION(Psl, psl_latest);
  return real ? real(fname) : nullptr;
}

int psl_is_public_suffix2(const psl_ctx_t* psl, const char* domain, int type) {
  TAMARO_LIBRARY_FUNCTION(Psl, psl_is_public_suffix2);
  return real ? real(psl, domain, type) : 0;
}

}  // extern "C"

#undef TAMARO_LIBRARY_FUNCTION
