/*
 * Seals and opens short texts with AES-256-GCM under a key kept in one file. ProtectSecret reads
 * that key, lets CreateKey make it only when ReadKey reports it missing, then encodes nonce,
 * cipher text and tag as one Base64 body. UnprotectSecret goes the way back and never makes a key.
 * LooksProtected and UnprotectSecret share DecodeBody, so both judge the form alike. No key is
 * kept between calls: each use reads the file anew and wipes its copy afterwards.
 */
#include "platform/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "platform/FsPath.h"
#include "platform/XdgDirs.h"

namespace fs = std::filesystem;

namespace {

// The three sizes are part of what lies on disk: changing one makes existing key files or sealed
// values unusable.
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Binds a sealed value to its use: a value sealed for something else with the
// same key does not open here.
constexpr std::string_view kAssociatedData = "Kolibra Tamaro settings password";

using Key = std::array<unsigned char, kKeySize>;

// Wipes the key from memory when it goes out of scope.
struct KeyGuard {
  // A reference, so the guard must be declared after its key; it is then destroyed first, while
  // the array still exists.
  Key& key;
  ~KeyGuard() { OPENSSL_cleanse(key.data(), key.size()); }
};

std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters; bytes lacking in the last group count as zero and show as
// '='. The single byte 0x41 gives v = 0x410000, indices 16, 16 and twice '=', so "QQ==".
std::string EncodeBase64(const unsigned char* data, std::size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    unsigned v = static_cast<unsigned>(data[i]) << 16;
    if (i + 1 < size) v |= static_cast<unsigned>(data[i + 1]) << 8;
    if (i + 2 < size) v |= data[i + 2];
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < size ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < size ? kBase64[v & 63] : '=';
  }
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict: a length divisible by 4, padding only at the end.
bool DecodeBase64(std::string_view text, std::string& out) {
  out.clear();
  // An empty text passes here and decodes to nothing; DecodeBody then turns it down by its length.
  if (text.size() % 4 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      // Once a '=' was seen, only further '=' may follow, so "QQ=A" is refused.
      if (pad > 0) return false;
      v[k] = Base64Value(c);
      if (v[k] < 0) return false;
    }
    unsigned bits = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                    (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
    out += static_cast<char>((bits >> 16) & 0xFF);
    // Each '=' takes one byte off the group: "QQ==" has pad 2 and yields only 0x41.
    if (pad < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(bits & 0xFF);
  }
  return true;
}

bool DecodeBody(std::string_view text, std::string& raw) {
  if (text.substr(0, kProtectedSecretPrefix.size()) != kProtectedSecretPrefix) return false;
  if (!DecodeBase64(text.substr(kProtectedSecretPrefix.size()), raw)) return false;
  // At least 12 + 16 = 28 bytes, which is a sealed empty text. UnprotectSecret relies on this
  // bound when it subtracts both sizes.
  return raw.size() >= kNonceSize + kTagSize;
}

// Reads the key. missing is set when there is no key file at all.
bool ReadKey(const fs::path& file, Key& key, bool& missing, std::string* error) {
  missing = false;
  // With O_NOFOLLOW a symbolic link in the file's place fails to open and is reported as
  // unreadable, not as missing.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    int err = errno;
    // Only ENOENT counts as missing, since that alone lets ProtectSecret make a key. Any other
    // failure may hide an existing key on which stored values depend.
    if (err == ENOENT) {
      missing = true;
      return Fail(error, "Schlüsseldatei " + PathText(file) + " fehlt");
    }
    return Fail(error, "Schlüsseldatei " + PathText(file) + " kann nicht gelesen werden: " + Reason(err));
  }
  struct stat st {};
  // Type and owner are asked of the open descriptor, so they belong to the very file read below,
  // even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return Fail(error, "Schlüsseldatei " + PathText(file) + " gehört nicht diesem Benutzer");
  }
  // Only the user may read the key.
  if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  std::size_t done = 0;
  bool ok = true;
  // A read may deliver less than asked, so it goes on from `done`; 0 means the file ended before
  // 32 bytes.
  while (done < kKeySize) {
    ssize_t n = ::read(fd, key.data() + done, kKeySize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  unsigned char extra;
  // One more read must find the end of the file: a longer file is refused rather than cut to its
  // first 32 bytes.
  if (ok && ::read(fd, &extra, 1) != 0) ok = false;
  ::close(fd);
  if (!ok) return Fail(error, "Schlüsseldatei " + PathText(file) + " ist beschädigt");
  return true;
}

// Makes a new key file without ever replacing one: the key goes to a private
// temporary file, which is then linked to the key's name (fails when another
// process was quicker; its key is then used).
bool CreateKey(const fs::path& file, Key& key, std::string* error) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  // Only a folder made here gets mode 0700; one that exists keeps its rights.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return Fail(error, "Ordner " + PathText(folder) + " kann nicht angelegt werden: " + ec.message());
    ::chmod(folder.c_str(), 0700);
  }
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
    return Fail(error, "Kein Zufall für den Schlüssel verfügbar");
  fs::path temp = file;
  // The process number keeps processes apart. A leftover of the same name is removed first,
  // because O_EXCL would fail on it.
  temp += ".new-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Fail(error, "Schlüsseldatei " + PathText(file) + " kann nicht angelegt werden: " + Reason(errno));
  std::size_t done = 0;
  int err = 0;
  while (done < kKeySize) {
    ssize_t n = ::write(fd, key.data() + done, kKeySize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so EIO stands in for the reason.
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the link, so that the key's final name does not appear ahead of its bytes on
  // disk.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  ::close(fd);
  if (err != 0) {
    ::unlink(temp.c_str());
    return Fail(error, "Schlüsseldatei " + PathText(file) + " kann nicht geschrieben werden: " + Reason(err));
  }
  int linked = ::link(temp.c_str(), file.c_str());
  // Kept at once, because the unlink that follows may overwrite errno.
  int linkErr = errno;
  ::unlink(temp.c_str());
  if (linked != 0) {
    if (linkErr != EEXIST)
      return Fail(error, "Schlüsseldatei " + PathText(file) + " kann nicht angelegt werden: " + Reason(linkErr));
    bool missing = false;
    // Replaces the random bytes in `key` with those of the other process, so both seal with the
    // key that is on disk.
    return ReadKey(file, key, missing, error);
  }
  return true;
}

// Frees the context on every way out. ctx is null when the allocation failed, so users test it
// before the first call.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

fs::path SecretKeyFile() {
  const char* data = std::getenv("TAMARO_DATA_DIR");
  // A variable that is set but empty counts as not set.
  if (data && *data) return fs::path(data) / "tamaro.key";
  std::string config = XdgConfigHome();
  // Without a configuration folder the path becomes relative to the working directory.
  if (config.empty()) config.assign(1, '.');
  return fs::path(config) / "Kolibra Tamaro" / "tamaro.key";
}

bool LooksProtected(std::string_view text) {
  std::string raw;
  return DecodeBody(text, raw);
}

bool ProtectSecret(std::string_view plain, std::string* protectedText, std::string* error) {
  Key key{};
  KeyGuard guard{key};
  const fs::path file = SecretKeyFile();
  bool missing = false;
  // Kept apart from *error, so that a missing key leaves no message there when CreateKey then
  // succeeds.
  std::string readError;
  if (!ReadKey(file, key, missing, &readError)) {
    if (!missing) return Fail(error, readError);
    if (!CreateKey(file, key, error)) return false;
  }

  // One buffer holds all three parts: for 5 plain bytes it has 33, with the nonce at 0, the cipher
  // text at 12 and the tag at 17, which gives 44 Base64 characters.
  std::string raw(kNonceSize + plain.size() + kTagSize, '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(raw.data());
  auto* cipher = nonce + kNonceSize;
  auto* tag = cipher + plain.size();
  // GCM must not use a nonce twice under one key, so each call draws a new one; sealing the same
  // text again therefore gives a different result.
  if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return Fail(error, "Kein Zufall für die Verschlüsselung");

  CipherCtx c;
  int len = 0;
  // The order is fixed: associated data (null output) before the text, and the tag only after the
  // final step. GCM does not pad, so the cipher text is as long as the plain text.
  bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
            EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                              static_cast<int>(kAssociatedData.size())) == 1 &&
            EVP_EncryptUpdate(c.ctx, cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                              static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(c.ctx, cipher + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
  if (!ok) return Fail(error, "Verschlüsselung fehlgeschlagen");
  *protectedText = std::string(kProtectedSecretPrefix) +
                   EncodeBase64(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  return true;
}

bool UnprotectSecret(std::string_view protectedText, std::string* plain, std::string* error) {
  std::string raw;
  if (!DecodeBody(protectedText, raw)) return Fail(error, "Kein geschützter Wert");
  Key key{};
  KeyGuard guard{key};
  bool missing = false;
  if (!ReadKey(SecretKeyFile(), key, missing, error)) return false;

  const auto* nonce = reinterpret_cast<const unsigned char*>(raw.data());
  const auto* cipher = nonce + kNonceSize;
  const std::size_t cipherSize = raw.size() - kNonceSize - kTagSize;
  std::array<unsigned char, kTagSize> tag{};
  // Copied because the control call takes a pointer to non-const bytes.
  std::copy(cipher + cipherSize, cipher + cipherSize + kTagSize, tag.begin());

  std::string out(cipherSize, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  CipherCtx c;
  int len = 0;
  // The associated data must be the same as at sealing, or the tag will not match.
  bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
            EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                              static_cast<int>(kAssociatedData.size())) == 1 &&
            EVP_DecryptUpdate(c.ctx, outBytes, &len, cipher, static_cast<int>(cipherSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
  int finalLen = 0;
  // The tag is compared only here; until this succeeds the bytes in `out` are unproven, and *plain
  // stays untouched.
  if (ok) ok = EVP_DecryptFinal_ex(c.ctx, outBytes + len, &finalLen) == 1;
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    return Fail(error, "Geschützter Wert passt nicht zum Schlüssel dieses Benutzers");
  }
  *plain = std::move(out);
  return true;
}
