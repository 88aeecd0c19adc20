/*
 * Checks that ItemTemplates::Register turns the JSON records under the resource root into
 * templates that give items the right settings. One suite goes through the project's own Resources
 * folder, kind by kind; the other test writes a single partly wrong record to a temporary folder.
 * The root must be set before Register, and Register must run before Instantiate looks a template
 * up by name. The root is shared by the whole process, so each test sets it back to empty.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/IColorableComponent.h"
#include "board/Item.h"
#include "board/ItemTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Templates.h"
#include "platform/storage/Resources.h"

namespace Toffola::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Items::ItemTemplates;

struct TemplateCase {
    // Serves as the template name and as the suffix of the test's name, so it may hold only
    // letters, digits and underscores.
    const char* name;
    ItemsTypes kind;
    bool combinable, combinableWithBonus, explodable, staticOnStart, coloured;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class ShippedItemTemplatesTest : public ::testing::TestWithParam<TemplateCase> {
  protected:
    void SetUp() override {
        Platform::Resources::SetRoot(std::filesystem::path(TOFFOLA_SOURCE_DIR) / "Resources");
    }
    void TearDown() override { Platform::Resources::SetRoot({}); }
    // As a member it is built before SetUp and destroyed after TearDown, so it outlives every
    // object the test makes.
    Platform::Engine engine;
};

TEST_P(ShippedItemTemplatesTest, EveryKindIsMadeWithItsSettings) {
    const TemplateCase& c = GetParam();
    // Capturing starts before Register, so a complaint about any record fails the case, not just
    // one about the kind being tested.
    Platform::LogCapture log;
    ItemTemplates::Register();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    auto* go = Platform::Templates::Instantiate(c.name, nullptr);
    ASSERT_TRUE(go);
    Item* item = go->GetComponent<Item>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->currentType, c.kind);
    EXPECT_EQ(item->Combinable, c.combinable);
    EXPECT_EQ(item->CombinableWithBonus, c.combinableWithBonus);
    EXPECT_EQ(item->IsExplodable(), c.explodable);
    EXPECT_EQ(item->StaticOnStart, c.staticOnStart);
    EXPECT_EQ(item->scoreForItem, 10);
    // The pointer is reduced to present or absent, so a colour component on a kind that should
    // have none fails too.
    EXPECT_EQ(go->GetComponent<Scripts::Items::IColorableComponent>() != nullptr, c.coloured);
    EXPECT_EQ(go->layer, Platform::LayerMask::NameToLayer("Item"));
    EXPECT_GT(go->childCount(), 0);  // the picture node
}

// The rows differ where the kinds do: SPIRAL alone is static on start, SPIRAL and the ingredients
// do not combine, and MULTICOLOR combines although it has no colour component. Both ingredient
// templates share one kind.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedItemTemplatesTest,
    ::testing::Values(
        TemplateCase{"Item", ItemsTypes::NONE, true, true, true, false, true},
        TemplateCase{"VERTICAL_STRIPED", ItemsTypes::VERTICAL_STRIPED, true, true, true, false,
                     true},
        TemplateCase{"HORIZONTAL_STRIPED", ItemsTypes::HORIZONTAL_STRIPED, true, true, true, false,
                     true},
        TemplateCase{"PACKAGE", ItemsTypes::PACKAGE, true, true, true, false, true},
        TemplateCase{"TimeBomb", ItemsTypes::TimeBomb, true, true, true, false, true},
        TemplateCase{"MULTICOLOR", ItemsTypes::MULTICOLOR, true, true, true, false, false},
        // A marmalade keeps the colour of the items it was formed from.
        TemplateCase{"MARMALADE", ItemsTypes::MARMALADE, true, true, true, false, true},
        TemplateCase{"SPIRAL", ItemsTypes::SPIRAL, false, false, true, true, false},
        TemplateCase{"Ingredient_0", ItemsTypes::INGREDIENT, false, false, true, false, false},
        TemplateCase{"Ingredient_1", ItemsTypes::INGREDIENT, false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A record that gives some settings, one of them of the wrong type.
TEST(ItemTemplateRecordTest, ReadsWhatItCanAndLogsTheRest) {
    // mkdtemp replaces the six X characters inside this string, so it must be writable, and the
    // base path is taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "items-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path base = pattern;
    std::filesystem::create_directories(base / "Items");
    // The stream is a temporary that closes at the end of the statement, so the record is fully on
    // disk before Register reads it.
    std::ofstream(base / "Items" / "PACKAGE.json")
        << R"({"Item": {"CombinableWithBonus": false, "scoreForItem": "many"},
               "ItemCombineBehaviour": {"itemType": "PACKAGE", "matrix": []}})";
    Platform::Engine engine;
    Platform::Resources::SetRoot(base);
    Platform::LogCapture log;
    ItemTemplates::Register();
    auto* go = Platform::Templates::Instantiate("PACKAGE", nullptr);
    // The null check lets a missing template end in a failed assertion instead of a crash.
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->CombinableWithBonus);
    EXPECT_TRUE(item->Combinable);      // not given: the code's value
    EXPECT_EQ(item->scoreForItem, 10);  // of the wrong type: the code's value, and logged
    // The message must name both the record and the key, which is what someone needs to find the
    // bad value.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Items/PACKAGE: \"scoreForItem\""));
    Platform::Resources::SetRoot({});
    // Registering again with the root cleared keeps this record's values, such as
    // CombinableWithBonus being false, from staying behind for later tests in the same process.
    ItemTemplates::Register();
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace Toffola::Tests
