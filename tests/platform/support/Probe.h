/*
 * Records the hooks a behaviour receives as lines in a journal owned by the test, so probes
 * sharing one journal reveal the order of calls across objects. Update and FixedUpdate are only
 * counted, which keeps per-frame noise out of the journal.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Toffola::Platform::Testing {

// A behaviour that writes "<name>.<Hook>" into a shared journal for every hook it receives, and
// can run a callback from its Update.
class Probe : public Behaviour {
  public:
    Probe(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onStart;
    int updates = 0;
    int fixedUpdates = 0;

    void Awake() override {
        Note("Awake");
        // Runs after the note, so whatever the callback causes is journalled behind this hook.
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        // Counted before the callback, which therefore sees 1 on its first run.
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnAnimationEvent(const std::string& e) override { Note("Anim:" + e); }

    void Note(const std::string& what) {
        if (journal_) journal_->push_back(label_ + "." + what);
    }

  private:
    // Not owned and may be null. Otherwise it must outlive the probe, since OnDestroy still writes
    // to it.
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace Toffola::Platform::Testing
