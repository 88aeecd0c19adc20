#include "matching/ItemDestroyAnimation.h"

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "matching/BonusBoard.h"
#include "matching/ExplAround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Items {

namespace {
constexpr const char* kShockWave = "Prefabs/Effects/_ExplosionAround";
}

bool ItemDestroyAnimation::DestroyPackage(Item* item1) {
    auto* package = GetComponent<Item>();
    if (started || !package || !gameObject()->activeInHierarchy()) return false;
    started = true;
    if (auto* wave = Platform::Templates::Instantiate(kShockWave)) {
        wave->transform()->SetPosition(package->transform()->position());
        if (auto* around = wave->GetComponent<ExplAround>()) around->square = package->square;
    }
    if (Blocks::Square* sq = package->square.Get()) sq->SetItem(package);
    StartCoroutine(Sequence(package, item1));
    return true;
}

Platform::Routine ItemDestroyAnimation::Sequence(Platform::Ref<Item> package,
                                                 Platform::Ref<Item> item1) {
    co_await Platform::WaitForSeconds(kExplodeAfter);
    if (!package) co_return;
    if (Blocks::Square* sq = package->square.Get()) {
        if (Level::FieldBoard* f = sq->GetField()) {
            f->DestroyItemsAround(sq, package.Get());
            const auto block = BonusBoard::SquaresAround(*sq);
            BonusBoard::CheckSquares(f, block);
        }
        // A package that set off another item's destruction frees it; the package itself
        // stays marked until it is removed, so it never counts as an idle item on no square.
        if (item1 && item1 != package.Get()) item1->SetDestroying(false);
        // Items may fall into the package's square from now on.
        if (sq->Item() == package.Get()) sq->SetItem(nullptr);
        package->SetSquare(nullptr);
    }
    co_await Platform::WaitForSeconds(kHideAfter);
    package->HideSprites(true);
    co_await Platform::WaitForSeconds(kRemoveAfter);
    started = false;
    if (onEnded) onEnded();
    if (package) package->DestroyBehaviour();
}

}  // namespace Toffola::Scripts::Items
