/*
 * Lays a level field out in world space and builds its picture from sprites, labels and lines. Fit
 * sets the centre and cell size, which CellCentre and CellAt use to map cells to world points and
 * back, so it has to run again when the field's size or its box changes. Draw removes the root's
 * children, adds new ones cell by cell, and puts the problem and picked marks in last. Rows count
 * downwards from the top while world y grows upwards, hence the opposite signs in the row
 * arithmetic.
 */
#include "editor/BoardView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "board/BlockKinds.h"
#include "editor/ItemPalette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/LineRenderer.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "scenes/BoardArt.h"
#include "scenes/GameArt.h"

namespace Toffola::Editor {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector3;
using Scripts::Level::FieldData;
using Scripts::Level::IntVector2;
using Scripts::Level::SquareTypes;

namespace {

// Sorting orders: the level screen's (Scenes::BoardArt), then the editor's marks.
constexpr int kItemOrder = 0;
constexpr int kLinkOrder = 8;
constexpr int kMarkOrder = 10;

// Distinct colours for the teleport pairs, so which mouth leads where reads at a glance.
const Color kLinkColors[] = {Color::FromBytes(70, 224, 255), Color::FromBytes(255, 164, 58),
                             Color::FromBytes(170, 110, 255), Color::FromBytes(120, 230, 90)};

// A picture `size` world units wide (its height in proportion) at `at`, turned `degrees`.
Platform::SpriteRenderer* Picture(GameObject& root, const Scenes::GameArt& art,
                                  const std::string& name, Vector3 at, float size, int order,
                                  float degrees = 0, Color color = Color::white()) {
    auto sprite = art.Get(name);
    // A picture the art lacks is skipped, and the width test keeps the scale below from dividing
    // by zero.
    if (!sprite || sprite->size().x <= 0) return nullptr;
    GameObject* go = GameObject::Create(name, &root);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(degrees);
    // One factor serves both axes, which keeps the proportions: a sprite 2 units wide asked for at
    // size 0.5 is scaled by 0.25.
    const float scale = size / sprite->size().x;
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* r = go->AddComponent<Platform::SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->SetSortingLayerName("Default");
    r->sortingOrder = order;
    return r;
}

void Label(GameObject& root, const std::string& text, Vector3 at, float size, int order) {
    GameObject* go = GameObject::Create("Label", &root);
    go->transform()->SetLocalPosition(at);
    auto* label = go->AddComponent<Platform::TextMesh>();
    label->text = text;
    label->characterSize = size;
    label->outline = size * 0.12f;
    label->SetSortingLayerName("Default");
    label->sortingOrder = order;
}

// Turns a grid direction into a world offset. Directions already have y pointing up, so (0, -1) is
// down, and a negative distance steps back against the direction.
Vector3 Towards(IntVector2 d, float distance) {
    return {static_cast<float>(d.x) * distance, static_cast<float>(d.y) * distance, 0};
}

// A layer's picture: the one of its level where the art has it; for a kind that makes an item,
// that item's.
std::string LayerPicture(const Scenes::GameArt& art, const ItemPalette& palette, SquareTypes kind,
                         int layers) {
    const auto& record = Scripts::Blocks::BlockKinds::Of(kind);
    // The second argument is the item's colour, so a kind that makes an item shows colour 0
    // whatever its layer count.
    if (record.item) return palette.Picture(*record.item, 0);
    const std::string name(record.name);
    const std::string level = name + "_" + std::to_string(layers);
    // If the art stops at level 2, a kind with 3 layers falls back to its "_1" picture, and the
    // number Draw adds still tells the real count.
    return art.Get(level) ? level : name + "_1";
}

// An arrow from `from` to `to`: a line and a head pointing along it.
void Link(GameObject& root, const Scenes::GameArt& art, Vector3 from, Vector3 to, float cell,
          Color color) {
    GameObject* go = GameObject::Create("TeleportLink", &root);
    auto* line = go->AddComponent<Platform::LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions({from, to});
    line->startWidth = cell * 0.05f;
    line->endWidth = cell * 0.1f;
    line->startColor = Color{color.r, color.g, color.b, 0.6f};
    line->endColor = color;
    line->SetSortingLayerName("Default");
    line->sortingOrder = kLinkOrder;
    // For a link straight down dx is 0 and -dy positive, so the angle below is 0; for one straight
    // to the right atan2 gives 90 degrees.
    const float dx = to.x - from.x, dy = to.y - from.y;
    // The arrow picture points down: turn it from (0, -1) onto the link.
    const float degrees = std::atan2(dx, -dy) * 180.0f / std::numbers::pi_v<float>;
    // A mouth linked to its own cell has length 0; the floor keeps the divisions finite, and the
    // head then sits on the end point.
    const float length = std::max(0.001f, std::hypot(dx, dy));
    // Steps back from the end by 0.3 of a cell along the link, so the head stops short of the exit
    // cell's centre.
    const Vector3 head{to.x - dx / length * cell * 0.3f, to.y - dy / length * cell * 0.3f, 0};
    Picture(root, art, "direction_arrow", head, cell * 0.42f, kLinkOrder, degrees, color);
}

}  // namespace

void BoardView::Fit(const FieldData& field, Vector3 at, float width, float height) {
    centre = at;
    // The smaller ratio makes both directions fit with square cells: 9 columns by 10 rows in a 9 x
    // 5 box give min(1, 0.5) = 0.5. The max with 1 covers a field without columns or rows.
    cell = std::min(width / std::max(1, field.maxCols), height / std::max(1, field.maxRows));
}

Vector3 BoardView::CellCentre(const FieldData& field, int col, int row) const {
    // With 9 columns and a cell of 1, column 0 lies at centre.x - 4 and column 4 on the centre;
    // with an even count the centre falls between two columns.
    return {centre.x + (static_cast<float>(col) - (field.maxCols - 1) / 2.0f) * cell,
            centre.y + ((field.maxRows - 1) / 2.0f - static_cast<float>(row)) * cell, 0};
}

std::optional<IntVector2> BoardView::CellAt(const FieldData& field, Vector3 world) const {
    // Shifts by half the field so that 0 is the left or top border and one unit is one cell: with
    // 9 columns the centre gives 4.5, thus column 4.
    const float x = (world.x - centre.x) / cell + field.maxCols / 2.0f;
    const float y = field.maxRows / 2.0f - (world.y - centre.y) / cell;
    // Tested before the casts, which truncate towards zero and would turn -0.5 into cell 0.
    if (x < 0 || y < 0) return std::nullopt;
    const int col = static_cast<int>(x), row = static_cast<int>(y);
    if (col >= field.maxCols || row >= field.maxRows) return std::nullopt;
    return IntVector2{col, row};
}

void BoardView::Draw(GameObject& root, const FieldData& field, const Scenes::GameArt& art,
                     const ItemPalette& palette, const Marks& marks) const {
    // Goes from the last child to the first, so the indices still to come hold even if a destroyed
    // child leaves the list at once.
    for (int i = root.transform()->childCount(); i-- > 0;)
        Platform::Object::Destroy(root.transform()->GetChild(i)->gameObject());
    const float half = cell / 2;
    // Counts the links in row order, so the colours repeat after four and an unchanged field keeps
    // the same ones on each redraw.
    int pair = 0;
    for (int row = 0; row < field.maxRows; ++row)
        for (int col = 0; col < field.maxCols; ++col) {
            // GetCell takes the row first, CellCentre the column first. Each coordinate within the
            // bounds is expected to have a cell.
            const auto& c = *field.GetCell(row, col);
            const Vector3 at = CellCentre(field, col, row);
            if (c.block == SquareTypes::NONE) {
                // A hole: only a faint outline, so the grid can still be clicked.
                Picture(root, art, "white", at, cell * 0.96f, Scenes::BoardArt::kTileOrder, 0,
                        Color{1, 1, 1, 0.08f});
                continue;
            }
            Picture(root, art, Scenes::BoardArt::TileName(col, row), at, cell,
                    Scenes::BoardArt::kTileOrder);
            if (c.block != SquareTypes::EmptySquare)
                Picture(root, art, LayerPicture(art, palette, c.block, c.blockLayer), at, cell,
                        Scenes::BoardArt::kLayerOrder);
            if (c.obstacle != SquareTypes::NONE)
                Picture(root, art, LayerPicture(art, palette, c.obstacle, c.obstacleLayer), at,
                        cell, Scenes::BoardArt::kLayerOrder + 1);
            // Shows the larger of the two counts, an absent part counting as 1: a block of 2
            // layers under an obstacle of 3 is labelled 3, and a cell with single layers gets no
            // label.
            const int layers = std::max(c.obstacle != SquareTypes::NONE ? c.obstacleLayer : 1,
                                        c.block != SquareTypes::EmptySquare ? c.blockLayer : 1);
            if (layers > 1)
                Label(root, std::to_string(layers), {at.x + cell * 0.3f, at.y - cell * 0.3f, 0},
                      cell * 0.3f, kMarkOrder);
            const IntVector2 fall = c.direction;
            if (fall != IntVector2{0, -1})
                Picture(root, art, "direction_arrow", at, cell * 0.33f,
                        Scenes::BoardArt::kArrowOrder, Scenes::BoardArt::AngleOf(fall));
            // The negative distance puts this mark on the side the items come from, which is the
            // top edge for a downward fall.
            if (c.enterSquare)
                Picture(root, art, "direction_arrow", at + Towards(fall, -half * 0.72f),
                        cell * 0.26f, Scenes::BoardArt::kEdgeOrder, Scenes::BoardArt::AngleOf(fall),
                        Color::FromBytes(90, 230, 120));
            if (c.item)
                Picture(root, art, palette.Picture(c.item->ItemType, c.item->Color), at,
                        cell * 0.84f, kItemOrder);
            const IntVector2 to = c.teleportCoordinatesLinked;
            // A negative coordinate means that the cell has no teleport link.
            if (to.x >= 0 && to.y >= 0) {
                const Color color = kLinkColors[pair++ % std::size(kLinkColors)];
                // The mouth pictures are used unturned for a vertical fall and turned a quarter
                // for a sideways one.
                const float across = fall.x != 0 ? 90.0f : 0.0f;
                Picture(root, art, "teleport_enter", at + Towards(fall, half * 0.9f), cell,
                        Scenes::BoardArt::kEdgeOrder, across);
                // Without a cell at the linked coordinates just the entrance is drawn. The exit
                // needs that cell's own fall direction, which decides the edge it sits on and may
                // differ from the entrance's.
                if (const auto* exit = field.GetCell(to.y, to.x)) {
                    const Vector3 out = CellCentre(field, to.x, to.y);
                    const float exitAcross = exit->direction.x != 0 ? 90.0f : 0.0f;
                    Picture(root, art, "teleport_exit",
                            out + Towards(exit->direction, -half * 0.9f), cell,
                            Scenes::BoardArt::kEdgeOrder, exitAcross);
                    Link(root, art, at, out, cell, color);
                }
            }
            if (c.item)
                for (IntVector2 t : c.item->TargetMarmaladePositions)
                    Picture(root, art, "marmalade_fly", CellCentre(field, t.x, t.y), cell * 0.4f,
                            kMarkOrder);
        }
    for (const auto& p : marks.problems) {
        // A problem with a negative field number is shown on field 0.
        const int f = std::max(p.field, 0);
        if (f != marks.field || p.row < 0 || p.col < 0 || p.row >= field.maxRows ||
            p.col >= field.maxCols)
            continue;
        Picture(root, art, "white", CellCentre(field, p.col, p.row), cell * 0.94f, kMarkOrder, 0,
                Color{0.95f, 0.1f, 0.1f, 0.45f});
    }
    // The default of -1 means that no cell is picked.
    if (marks.picked.x >= 0)
        Picture(root, art, "white", CellCentre(field, marks.picked.x, marks.picked.y), cell * 0.94f,
                kMarkOrder, 0, Color{1.0f, 0.9f, 0.1f, 0.4f});
}

}  // namespace Toffola::Editor
