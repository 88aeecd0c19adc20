#pragma once

namespace Toffola::Scenes {

class GameArt;

// Builds the moderation scene "AdminPanel": the backend totals, the account panel (look-up,
// record, ban with a reason, lift a ban, roles, gems) and the support panel (open tickets and
// bug reports, the selected one and the reply). Portrait shows one panel at a time under two
// tabs, landscape both side by side.
class AdminPanelSceneBuilder {
  public:
    static void Build(const GameArt* art);
    // The list item template "Prefabs/kt_SupportTicket".
    static void RegisterTemplates(const GameArt* art);
};

}  // namespace Toffola::Scenes
