#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BlockKind.h"

namespace Toffola::Scripts::Blocks {

// Every square kind: the hole and the plain square, and one per record in the resource folder
// "Blocks", read at start (or at first use). Play reads a kind by its number (Of, an index);
// names are looked up only where a level record or a target is read.
class BlockKinds {
  public:
    // Reads every record of the folder "Blocks" of the resources in use, replacing the kinds
    // read before. Returns one line "<file>: <what>" per bad record (a record that is not JSON,
    // lacks or mistypes a key, has a key it should not, or takes a name or number another
    // record has); a bad record is left out.
    static std::vector<std::string> Load();

    // The kind numbered `type`; an empty kind (Known() false) for a number no kind has.
    static const BlockKind& Of(Level::SquareTypes type);
    static std::string_view Name(Level::SquareTypes type) { return Of(type).name; }
    // None for a name no kind has.
    static const BlockKind* Find(std::string_view name);
    // A level record's value: a kind's name or stored number; none when no kind has it.
    static std::optional<Level::SquareTypes> FromJson(const nlohmann::json& value);
    // Every kind, by number.
    static std::vector<const BlockKind*> All();
    // One more than the highest kind number: an array indexed by kind is this long.
    static std::size_t Count();

  private:
    static std::vector<BlockKind>& Table();
};

}  // namespace Toffola::Scripts::Blocks
