/*
 * Checks that a vault seals text with a key file kept in its directory, opens it again through
 * another vault on the same directory, and refuses it elsewhere. The tests share a temporary
 * directory fixture and look at both what Protect and Unprotect return and what the key file and
 * the log hold afterwards. The later tests spoil the sealed text or the key file between calls to
 * see what the vault does about it.
 */
#include "platform/credentials/CredentialVault.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/LogCapture.h"
#include "tests/platform/support/ServiceTempDirectory.h"

namespace Toffola::Platform {
namespace {

namespace fs = std::filesystem;

class CredentialVaultTest : public ::testing::Test {
  protected:
    unsigned Mode(const fs::path& p) {
        // Zeroed first, so a failed stat yields mode 0, which no check here accepts; the mask
        // below leaves just the permission bits.
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    Testing::ServiceTempDirectory temp_{"vault"};
    const fs::path dir_ = temp_.path();
};

TEST_F(CredentialVaultTest, ProtectedSecretOpensOnlyWithThisDevicesKey) {
    const std::string password = "hunter2 \xC3\xA9|x";
    std::optional<std::string> sealed;
    {
        CredentialVault vault(dir_ / "data");
        sealed = vault.Protect(password);
        ASSERT_TRUE(sealed);
        EXPECT_TRUE(CredentialVault::IsProtected(*sealed));
        EXPECT_EQ(sealed->find("hunter2"), std::string::npos);
        EXPECT_NE(vault.Protect(password), sealed);  // a fresh nonce every time
        EXPECT_EQ(Mode(vault.keyPath()), 0600u);
        EXPECT_EQ(fs::file_size(vault.keyPath()), 32u);
    }
    // Another run of the game on this device reads the same key.
    CredentialVault again(dir_ / "data");
    EXPECT_EQ(again.Unprotect(*sealed), password);
    // An empty password must come back as an engaged optional holding an empty string, which does
    // not compare equal to a refusal.
    EXPECT_EQ(again.Unprotect(*again.Protect("")), "");

    LogCapture log;
    CredentialVault elsewhere(dir_ / "other");
    EXPECT_FALSE(elsewhere.Unprotect(*sealed));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "does not open"));
}

TEST_F(CredentialVaultTest, AlteredOrUnprotectedTextIsRefusedWithoutLoggingIt) {
    CredentialVault vault(dir_);
    const std::string sealed = *vault.Protect("s3cret-pass");
    std::string flipped = sealed;
    // Index 10 lies past the four-character sv1: prefix, and the swap always changes the
    // character: A becomes B, anything else becomes A.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    for (const std::string& text :
         {flipped, sealed.substr(0, 20), std::string("sv1:"), std::string("sv1:!!notbase64!!"),
          std::string("s3cret-pass"), std::string()}) {
        LogCapture log;
        EXPECT_FALSE(vault.Unprotect(text)) << text;
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << text;
        EXPECT_EQ(log.entries()[0].text.find("s3cret"), std::string::npos);
        // Searching for an empty string returns 0, not npos, so the empty case would fail this
        // check.
        if (!text.empty()) {
            EXPECT_EQ(log.entries()[0].text.find(text), std::string::npos);
        }
    }
}

TEST_F(CredentialVaultTest, LooseOrDamagedKeyFilesAreRepaired) {
    const fs::path key = dir_ / "credential.key";
    std::string sealed;
    {
        CredentialVault vault(dir_);
        sealed = *vault.Protect("pw");
    }
    ::chmod(key.c_str(), 0644);
    {
        LogCapture log;
        CredentialVault vault(dir_);
        EXPECT_EQ(vault.Unprotect(sealed), "pw");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "readable by others"));
        EXPECT_EQ(Mode(key), 0600u);
    }
    // The temporary stream closes at the end of this statement, so the five bytes are written out
    // before the next vault opens the file.
    std::ofstream(key, std::ios::trunc) << "short";
    LogCapture log;
    CredentialVault vault(dir_);
    EXPECT_FALSE(vault.Unprotect(sealed));  // that key is gone: the player signs in again
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
    EXPECT_TRUE(fs::exists(dir_ / "credential.key.corrupt"));
    EXPECT_EQ(fs::file_size(key), 32u);
    EXPECT_EQ(vault.Unprotect(*vault.Protect("pw2")), "pw2");
}

}  // namespace
}  // namespace Toffola::Platform
