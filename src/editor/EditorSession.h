#pragma once

#include <string>
#include <vector>

#include "editor/BotRun.h"
#include "editor/EditTool.h"
#include "editor/ItemPalette.h"
#include "editor/LevelDocument.h"

namespace Toffola::Scenes {
class GameArt;
}

namespace Toffola::Editor {

// What the editor keeps while its scene comes and goes (a play-test replaces it with the game
// scene and builds it again on return): the level and its history, the tool, the field shown,
// the bot's run and the last message.
struct EditorSession {
    explicit EditorSession(LevelDocument document) : document(std::move(document)) {}

    LevelDocument document;
    EditTool tool;
    int field = 0;
    ItemPalette palette;
    BotRun bot;
    const Scenes::GameArt* art = nullptr;
    // How the bot's games are started: this program, these options first, this many games.
    std::string program;
    std::vector<std::string> programArgs;
    std::string botFile;  // where the level is written for the bot's games
    int botGames = 30;
    int botJobs = 6;
    std::string message;          // the last save's or action's outcome
    bool confirmSave = false;     // the next save writes a record the checker finds fault with
    int levelWhenBotStarted = 0;  // the level's version the bot's run plays
    // The target kinds a level may choose (the catalogue with the square kinds' own).
    std::vector<Scripts::Level::TargetContainer> targets;
};

}  // namespace Toffola::Editor
