/*
 * Sets up the scene the bonus tests share. The constructor registers the bonus templates, creates
 * the destruction pipeline and the sound player, and points the match finder's hooks at the
 * fixture, so that effects leave their traces in target, flashes, clips and bombFailed. A test
 * then builds a field with Make, or with Build for special level data, adds bonus items with Put,
 * moves the clock with Run and reads the records.
 */
#include "tests/matching/support/BonusWorld.h"

#include <algorithm>

#include "board/Square.h"
#include "matching/BonusTemplates.h"
#include "matching/DestroyingPipeline.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/IAudioDevice.h"

namespace Toffola::Tests {

namespace {

// Headless audio that keeps the names of the clips played.
class RecordingAudio final : public Platform::IAudioDevice {
  public:
    // The list is shared, because the engine takes ownership of the device while the fixture still
    // has to read what was played.
    explicit RecordingAudio(std::shared_ptr<std::vector<std::string>> clips)
        : clips_(std::move(clips)) {}
    void PlayOneShot(const std::string& clip, float) override { clips_->push_back(clip); }
    void PlayMusic(const std::string&, bool, float) override {}
    void StopMusic() override {}
    void SetMasterVolume(float) override {}

  private:
    std::shared_ptr<std::vector<std::string>> clips_;
};

}  // namespace

// Keeps the order given and any repeats, which lets tests compare both the path of an effect and
// its number of squares.
void RecordingTarget::FulfillTargets(std::span<Scripts::Blocks::Square* const> s) {
    for (auto* sq : s)
        squares.emplace_back(sq->col, sq->row);
}

BonusWorld::BonusWorld() : finder(std::vector<Scripts::System::Combiner::ItemCombineBehaviour>{}) {
    // The pool builds its objects in the first frame, so the kinds are set in time.
    Scripts::Items::BonusTemplates::Register();
    Platform::GameObject::Create("DestroyingPipeline")
        ->AddComponent<Scripts::System::DestroyingPipeline>();
    engine.SetAudioDevice(std::make_unique<RecordingAudio>(clips));
    Platform::GameObject::Create("SoundBase")->AddComponent<Platform::SoundBase>();
    host->matchFinder = &finder;
    // Reads field at the time of the call: no field exists yet in the constructor. The hooks hold
    // this, so they work only while the fixture stays at its address.
    finder.hooks.activeField = [this] { return field; };
    finder.hooks.lastSwitchedItem = [this] { return host->lastSwitchedItem.Get(); };
    finder.hooks.stripedShow = [this](Platform::GameObject*, bool horizontal) {
        flashes.push_back(horizontal);
    };
    finder.hooks.bombFailed = [this] { ++bombFailed; };
    finder.hooks.preWinAnimations = [this] { return preWin; };
    level->targetObject = target;
}

void BonusWorld::Make(const std::vector<std::string>& cells,
                      const std::vector<std::string>& colours) {
    auto data = Layout(cells);
    // Without entry squares no new items come in, so gaps left by an effect are not filled from
    // outside and a removed item is not handed out again under a test's Ref.
    for (auto& cell : data.levelSquares) {
        cell.enterSquare = false;
    }
    Build(data, colours);
}

bool BonusWorld::OnBoard(const Platform::Ref<Scripts::Items::Item>& item) {
    // The order guards the later steps: a Ref to a destroyed item tests false first, then a pooled
    // item fails on being inactive, then one without a square.
    return item && item->gameObject()->activeInHierarchy() && item->square;
}

Scripts::Items::Item* BonusWorld::Put(const std::string& pool, int col, int row, int colour) {
    auto* it = Place(pool, col, row, colour);
    RunFrames(2);
    return it;
}

int BonusWorld::Count(int colour) const {
    int n = 0;
    for (auto* it : field->GetItems())
        if (!it->destroying && it->color == colour) ++n;
    return n;
}

int BonusWorld::Holes() const {
    int n = 0;
    // Missing squares and those of kind NONE can hold no item, so they are not holes.
    for (const auto& s : field->squaresArray)
        if (s && !s->IsNone() && !s->Item()) ++n;
    return n;
}

int BonusWorld::Played(const std::string& clip) const {
    return static_cast<int>(std::count(clips->begin(), clips->end(), clip));
}

void BonusWorld::Run(float seconds) {
    engine.RunFor(seconds);
}

}  // namespace Toffola::Tests
