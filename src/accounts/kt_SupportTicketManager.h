#pragma once

#include <string>
#include <vector>

#include "accounts/kt_SupportTicket.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/net/WebRequestForm.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

// The staff side of support in the moderation scene: the open tickets and bug reports, one
// list each; selecting an item shows it, and a reply answers it (a ticket with ReplyTicktt, a
// bug report with Reply). Requests name the staff account "dev" and the acting staff session.
class kt_SupportTicketManager : public Platform::Behaviour {
  public:
    using Ticket = kt_SupportTicket::Ticket;

    std::string TicketTemplate = "Prefabs/kt_SupportTicket";
    Platform::Ref<Platform::RectTransform> TicketsPanel;
    Platform::Ref<Platform::RectTransform> TicketsPanel2;
    Platform::Ref<Platform::Text> MessageText;
    Platform::Ref<Platform::Text> TitleText;
    Platform::Ref<Platform::Text> NameText;
    Platform::Ref<Platform::InputField> ReplyInput;
    Platform::Ref<kt_SupportTicket> CurrentTicket;
    Platform::Ref<kt_SupportTicket> CurrentTicket2;
    float rowHeight = 60;  // canvas units
    // Where DownloadReplay saves a bug report's replay; empty: "replays" in the data folder.
    std::string replayFolder;
    // Names the file saved, or why none was.
    Platform::Ref<Platform::Text> ReplayStatus;

    void LoadTickets();
    void LoadBugs();
    void SelectTicket(kt_SupportTicket* ticket);
    // Selects a bug report for Reply().
    void SelectBug(kt_SupportTicket* ticket);
    void ReplyTicktt();
    void Reply();
    // Saves the selected bug report's replay as "bug-ID.jsonl" (to watch with --replay).
    void DownloadReplay();
    void InstanceTickets(const std::vector<Ticket>& list);
    void InstanceBugs(const std::vector<Ticket>& list);

    // The entries of a staff list reply: lines of at most 2 characters are skipped; lines of
    // fewer than five fields or with a non-numeric ID are not entries (counted in `malformed`).
    static std::vector<Ticket> ParseList(const std::string& reply, int* malformed = nullptr);

    bool busy() const { return requests_ > 0; }
    void Start() override;

  private:
    enum class Kind { Ticket, Bug };
    Platform::Routine ListRoutine(Kind kind);
    Platform::Routine ReplyRoutine(Kind kind, Platform::Ref<kt_SupportTicket> item,
                                   std::string reply);
    void Instance(Kind kind, const std::vector<Ticket>& list);
    void Show(const kt_SupportTicket& item);
    void ClearDetail();
    Platform::WebForm DevForm(int type) const;
    Platform::Routine ReplayRoutine(Platform::Ref<kt_SupportTicket> item);

    std::vector<Platform::Ref<Platform::GameObject>> tickets_;
    std::vector<Platform::Ref<Platform::GameObject>> bugs_;
    int requests_ = 0;
};

}  // namespace Toffola::Accounts
