/*
 * Checks that a secret is sealed with a key file and opens again only when both the text and the
 * key are unchanged. Each test that touches a key first points its location at a temporary folder,
 * either with ScopedDataDir or by unsetting TAMARO_DATA_DIR and setting XDG_CONFIG_HOME.
 * ProtectSecret makes a key when there is none, and the tests rely on that to get one;
 * UnprotectSecret must never make one.
 */
#include "platform/SecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives 0 when the file can't be read, so a missing key fails the comparison with 0600 instead of
// passing unnoticed. The mask drops the file type bits.
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

TEST(SecretStore, KeyFileLiesUnderTheDataRootOrTheUsersConfigFolder) {
  {
    ScopedDataDir data;
    EXPECT_EQ(SecretKeyFile(), data.path() / "tamaro.key");
  }
  TempDir config;
  // Unset, so that a data root from the calling environment can't decide the path instead of the
  // config folder.
  ScopedEnv noData("TAMARO_DATA_DIR", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
  EXPECT_EQ(SecretKeyFile(), config.path() / "Kolibra Tamaro" / "tamaro.key");
}

TEST(SecretStore, ProtectedValuesOpenAgainAndHideThePlainText) {
  ScopedDataDir data;
  // The explicit length 7 keeps the bytes behind the NUL; built from the bare literal, the string
  // would end after two bytes.
  const std::string values[] = {"geheim", "", std::string("\x80\xFC\0\xFF<&>", 7), std::string(300, 'x')};
  for (const std::string& plain : values) {
    std::string sealed, opened, error;
    ASSERT_TRUE(ProtectSecret(plain, &sealed, &error)) << error;
    EXPECT_EQ(sealed.rfind(std::string(kProtectedSecretPrefix), 0), 0u);
    EXPECT_TRUE(LooksProtected(sealed));
    // The empty value has to be left out: find("") gives 0 for every text, never npos.
    if (plain.size() > 3) {
      EXPECT_EQ(sealed.find(plain), std::string::npos);
    }
    ASSERT_TRUE(UnprotectSecret(sealed, &opened, &error)) << error;
    EXPECT_EQ(opened, plain);
  }
  // A fresh nonce every time: the same password never gives the same text.
  std::string a, b;
  ASSERT_TRUE(ProtectSecret("geheim", &a));
  ASSERT_TRUE(ProtectSecret("geheim", &b));
  EXPECT_NE(a, b);
  // The key is 32 bytes that only the user may read.
  const fs::path key = data.path() / "tamaro.key";
  EXPECT_EQ(fs::file_size(key), 32u);
  EXPECT_EQ(ModeOf(key), 0600u);
}

TEST(SecretStore, AKeyFolderOfItsOwnIsPrivate) {
  TempDir config;
  ScopedEnv noData("TAMARO_DATA_DIR", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", config.str());
  std::string sealed, error;
  ASSERT_TRUE(ProtectSecret("geheim", &sealed, &error)) << error;
  EXPECT_EQ(ModeOf(config.path() / "Kolibra Tamaro"), 0700u);
  EXPECT_EQ(ModeOf(config.path() / "Kolibra Tamaro" / "tamaro.key"), 0600u);
}

TEST(SecretStore, AChangedValueOrAnotherKeyDoesNotOpen) {
  ScopedDataDir data;
  std::string sealed, opened, error;
  ASSERT_TRUE(ProtectSecret("geheim", &sealed));
  std::string changed = sealed;
  // Base64 character 20 holds the top bits of byte 15 (20 / 4 * 3), well inside the 34 bytes of
  // this value (nonce 12, text 6, tag 16). The changed text still decodes, so only the check of
  // the tag can refuse it.
  char& c = changed[kProtectedSecretPrefix.size() + 20];
  c = c == 'A' ? 'B' : 'A';
  EXPECT_FALSE(UnprotectSecret(changed, &opened, &error));
  EXPECT_FALSE(error.empty());

  // Another user's (another installation's) key.
  fs::remove(data.path() / "tamaro.key");
  std::string other;
  // Called only for its side effect: with the file gone it makes a new key.
  ASSERT_TRUE(ProtectSecret("x", &other));
  EXPECT_FALSE(UnprotectSecret(sealed, &opened, &error));
  // Without any key nothing opens, and no key is made for it.
  fs::remove(data.path() / "tamaro.key");
  EXPECT_FALSE(UnprotectSecret(sealed, &opened, &error));
  EXPECT_FALSE(fs::exists(data.path() / "tamaro.key"));
}

TEST(SecretStore, PlainTextsAreNotTakenForProtectedOnes) {
  // Each text misses one condition: no prefix, nothing behind it, too few bytes ("kurz" decodes to
  // 3), characters outside Base64, or no opening brace.
  const char* plain[] = {"", "geheim", "{AES256GCM}", "{AES256GCM}kurz", "{AES256GCM}!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
                         "AES256GCM}QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB"};
  for (const char* text : plain) EXPECT_FALSE(LooksProtected(text)) << text;
  EXPECT_TRUE(LooksProtected("{AES256GCM}QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQQ=="));  // 28 bytes: nonce and tag
}

// A new key written over the damaged file would make every value sealed with the old one
// unreadable for good, so sealing has to fail instead.
TEST(SecretStore, ADamagedKeyFileIsNeverReplaced) {
  ScopedDataDir data;
  const fs::path key = data.path() / "tamaro.key";
  WriteFileBytes(key, "zu kurz");
  std::string sealed, error;
  EXPECT_FALSE(ProtectSecret("geheim", &sealed, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFileBytes(key), "zu kurz");
}

TEST(SecretStore, AKeyReadableByOthersIsMadePrivate) {
  ScopedDataDir data;
  std::string sealed, opened;
  ASSERT_TRUE(ProtectSecret("geheim", &sealed));
  const fs::path key = data.path() / "tamaro.key";
  ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
  // Opening succeeds despite the loose mode and tightens it on the way.
  ASSERT_TRUE(UnprotectSecret(sealed, &opened));
  EXPECT_EQ(ModeOf(key), 0600u);
}

}  // namespace
