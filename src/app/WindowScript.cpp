/*
 * Plays a parsed script against a running engine, one command after another, stopping at the first
 * that fails. RunFile reads and parses the file and hands the result to Run, which first waits for
 * the opening scene to settle. Commands then act on objects found by path, and the engine runs
 * between them so that their effects are in place before the next one.
 */
#include "app/WindowScript.h"

#include <fstream>

#include "app/ScenePath.h"
#include "app/SimRequestPump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "progress/MapLevel.h"
#include "progress/MenuReference.h"

namespace Toffola::App {

int WindowScript::Run(Platform::Engine& engine, const SimScript& script, std::ostream& err,
                      double maxSeconds) {
    // Settled means AccountsIdle held on six checks in a row. One busy check sets the count back
    // to 0, so a short gap between two requests does not end the wait.
    const auto settled = [&engine, maxSeconds] {
        int quiet = 0;
        return engine.RunUntil(
            [&quiet] {
                quiet = SimRequestPump::AccountsIdle() ? quiet + 1 : 0;
                return quiet > 5;
            },
            maxSeconds);
    };
    // The first scene opens and finishes its start-up checks.
    if (!settled()) return 3;
    for (const auto& command : script.commands) {
        const std::string& name = command.name;
        if (name == "wait") {
            engine.RunFor(command.seconds);
            continue;
        }
        if (name == "wait-for") {
            // Indexing args and numbers here and below relies on SimScript::Parse having checked
            // the argument count and kinds.
            const std::string path = command.args[0];
            if (!engine.RunUntil([&path] { return ScenePath::Find(path) != nullptr; },
                                 maxSeconds)) {
                err << script.Where(command, "\"" + path + "\" did not show") << std::endl;
                return 3;
            }
            continue;
        }
        if (name == "popup" || name == "prefs") {
            // Only popup needs the menus: prefs stores its integer even while THIS is null.
            auto* menus = Scripts::GUI::MenuReference::THIS;
            if (name == "prefs") {
                Platform::PlayerPrefs::SetInt(command.args[0], command.numbers[0]);
            } else if (!menus || !menus->Open(command.args[0])) {
                err << script.Where(command, "no popup \"" + command.args[0] + "\"") << std::endl;
                return 2;
            }
            engine.RunFrame();
            continue;
        }
        if (name != "click" && name != "type") {
            err << script.Where(
                       command,
                       "the window takes only click, type, popup, prefs, wait-for and wait")
                << std::endl;
            return 2;
        }
        // A missing object leaves all three pointers null, so the last branch reports it, as it
        // does a type on an object without an InputField.
        Platform::GameObject* target = ScenePath::Find(command.args[0]);
        auto* control = target ? target->GetComponent<Platform::Selectable>() : nullptr;
        auto* level = target ? target->GetComponent<Scripts::MapScripts::MapLevel>() : nullptr;
        auto* field = target ? target->GetComponent<Platform::InputField>() : nullptr;
        if (name == "click" && (control || level)) {
            if (control)
                control->OnPointerClick();
            else
                level->Tap();
            if (!settled()) return 3;
        } else if (name == "type" && field) {
            field->Type(command.args[1]);
            engine.RunFrame();
        } else {
            err << script.Where(command, "no control at \"" + command.args[0] + "\"") << std::endl;
            return 2;
        }
    }
    return 0;
}

int WindowScript::RunFile(Platform::Engine& engine, const std::string& path, std::ostream& err) {
    std::ifstream file(path);
    std::string error;
    // A file that does not open leaves error empty, so the message below is made from the path
    // instead.
    const auto script = file ? SimScript::Parse(file, path, error) : std::nullopt;
    if (!script) {
        err << (file ? error : path + ": cannot be read") << std::endl;
        return 2;
    }
    return Run(engine, *script, err);
}

}  // namespace Toffola::App
