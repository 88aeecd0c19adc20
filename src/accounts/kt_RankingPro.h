#pragma once

#include <string>
#include <vector>

#include "accounts/LoginUserInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

// The ranking panel: the best players in the server's order, and the signed-in player's own
// rank, nick name, total score and level.
class kt_RankingPro : public Platform::Behaviour {
  public:
    int Top = 100;
    std::string RankingUITemplate = "Prefabs/kt_RankingUIPro";
    Platform::Ref<Platform::RectTransform> RankingPanel;
    Platform::Ref<Platform::Text> UserName;
    Platform::Ref<Platform::Text> Score;
    Platform::Ref<Platform::Text> Level;
    Platform::Ref<Platform::Text> RankText;
    std::vector<Platform::Ref<Platform::GameObject>> currentList;
    bool Requesting = false;
    std::vector<LoginUserInfo> users;
    float rowHeight = 64;  // canvas units

    void Refresh();
    void InstanceUI(const std::vector<LoginUserInfo>& list);

    // The records of a ranking reply in reply order; none for the no-players answer (the
    // whole reply "009"). Lines with fewer than six fields are left out (counted in
    // `malformed`).
    static std::vector<LoginUserInfo> ParseList(const std::string& reply, bool* noPlayers = nullptr,
                                                int* malformed = nullptr);
    // "+999" above rank 1000.
    static std::string RankLabel(int rank);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    Platform::Routine RequestRoutine();
    void ClearRows();
    bool firstRequestDone_ = false;
};

}  // namespace Toffola::Accounts
