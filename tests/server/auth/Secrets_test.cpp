#include <sys/stat.h>

#include <fstream>

#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

using Secrets = AppTest;

unsigned Mode(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

// What holds secrets is its owner's only: the database (with its WAL), the session key file and
// the mails with their keys. The session key is nowhere in the database.
TEST_P(Secrets, DatabaseKeyFileAndMailsAreOwnerOnlyAndTheKeyIsNotInTheDatabase) {
    ASSERT_EQ(bed->SignUp("mailed", "pass-word1", "Mailed", true, "mailed@example.com"), "success");
    const auto folder = bed->folder();
    if (GetParam() == Backend::Sqlite) {
        EXPECT_EQ(Mode(folder / "toffola.db"), 0600u);
        EXPECT_EQ(Mode(folder / "toffola.db-wal"), 0600u);
    }
    EXPECT_EQ(Mode(folder / "session.key"), 0600u);
    EXPECT_EQ(Mode(folder / "outbox"), 0700u);
    ASSERT_EQ(bed->OutboxMails().size(), 1u);
    for (const auto& mail : std::filesystem::directory_iterator(folder / "outbox"))
        EXPECT_EQ(Mode(mail.path()), 0600u) << mail.path();

    std::string key;
    std::getline(std::ifstream(folder / "session.key"), key);
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(bed->DatabaseText().find(key), std::string::npos);
}

// The key is read back from its file: sessions outlive a restart, and a key file made readable
// by others is tightened.
TEST_P(Secrets, SessionsOutliveARestartThroughTheKeyFile) {
    const auto player = bed->Player("keeper");
    std::filesystem::permissions(bed->folder() / "session.key", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    bed->Reopen();
    EXPECT_EQ(Mode(bed->folder() / "session.key"), 0600u);
    EXPECT_EQ(bed->AddPlayTime("keeper", player.session, "5"), "successpt");
}

TOFFOLA_ON_BOTH_STORAGES(Secrets);

}  // namespace
}  // namespace Toffola::Server::Testing
