/*
 * Checks resource lookup against real files: the fixture builds a small folder tree in a temporary
 * directory, points Resources at it, and the tests compare loaded text, parsed JSON, folder
 * listings and log entries. The root is static state of Resources, so it is set before each
 * fixture test and cleared afterwards. The last test uses no fixture, because it needs the root
 * left empty so that Resources finds a folder by itself.
 */
#include "platform/storage/Resources.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/LogCapture.h"
#include "tests/platform/support/ServiceTempDirectory.h"

namespace Toffola::Platform {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = base_ / "Resources";
        Write("Levels/Level_1.json", R"({"levelNum": 1})");
        Write("Levels/Level_2.json", R"({"levelNum": 2})");
        // The stray brace is the twelfth character of the third line: two spaces, seven characters
        // of quoted key, a colon and a space come before it. Changing this text moves the position
        // that the malformed JSON test expects.
        Write("Levels/Broken.json", "{\n  \"levelNum\": 3,\n  \"limit\": }\n");
        Write("Settings/PortalisSettings.json", R"({"PhpHostPath": "http://127.0.0.1/"})");
        Write("Notes/readme.txt", "plain text");
        // Shares its stem with readme.txt, so a lookup of "Notes/readme" has to choose, and the
        // json file must win.
        Write("Notes/readme.json", R"("json wins")");
        // Lies beside the root, not in it. It really exists, so a failed load of it cannot be put
        // down to a missing file.
        std::ofstream(base_ / "secret.json") << R"({"password": "x"})";
        // The link's own path stays inside the root while its target does not, so checking the
        // path text for ".." would not catch it.
        fs::create_symlink(base_ / "secret.json", root_ / "Levels" / "Outside.json");
        Resources::SetRoot(root_);
    }
    void TearDown() override { Resources::SetRoot({}); }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    Testing::ServiceTempDirectory temp_{"resources"};
    // Initialised from temp_, so it must stay declared after it.
    const fs::path base_ = temp_.path();
    fs::path root_;
};

TEST_F(ResourcesTest, PathsWithoutExtensionFindTheRecord) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"Levels/Level_1", R"({"levelNum": 1})"},
        {"Levels/Level_1.json", R"({"levelNum": 1})"},
        {"Settings/PortalisSettings", R"({"PhpHostPath": "http://127.0.0.1/"})"},
        {"Notes/readme", R"("json wins")"},
        {"Notes/readme.txt", "plain text"},
        {"Levels/Level_99", std::nullopt},
        {"Levels", std::nullopt},
        {"", std::nullopt},
    };
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
        EXPECT_EQ(Resources::Exists(c.path), c.text.has_value()) << c.path;
    }
    EXPECT_EQ(Resources::LoadJson("Levels/Level_2")->at("levelNum"), 2);
    // A missing resource is the caller's to report.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, MalformedJsonIsAnErrorNamingFileAndPosition) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("Levels/Broken").has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& text = log.entries().back().text;
    EXPECT_NE(text.find("Levels/Broken.json"), std::string::npos) << text;
    EXPECT_NE(text.find("line 3, column 12"), std::string::npos) << text;
    // The raw text is still there for a caller that wants it.
    EXPECT_TRUE(Resources::LoadText("Levels/Broken").has_value());
}

TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefused) {
    for (const char* path : {"../secret", "../secret.json", "/etc/passwd", "Levels/../../secret",
                             "Levels/Outside", "Levels\\..\\..\\secret"}) {
        // A new capture for each path, so a warning from an earlier path cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused")) << path;
    }
    EXPECT_TRUE(Resources::List("..").empty());
}

TEST_F(ResourcesTest, ListNamesTheRecordsOfAFolder) {
    // The comparison includes order. Names come without extension, and the link Outside.json is
    // left out because it leads out of the root.
    EXPECT_EQ(Resources::List("Levels"),
              (std::vector<std::string>{"Levels/Broken", "Levels/Level_1", "Levels/Level_2"}));
    EXPECT_EQ(Resources::List("Notes"), (std::vector<std::string>{"Notes/readme"}));
    EXPECT_TRUE(Resources::List("Nowhere").empty());
}

TEST(ResourcesSearchTest, WithoutAnExplicitFolderTheShippedResourcesAreFound) {
    Resources::SetRoot({});
    EXPECT_FALSE(Resources::Root().empty());
    EXPECT_TRUE(Resources::LoadJson("Localization/English").has_value());
}

}  // namespace
}  // namespace Toffola::Platform
