#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/net/WebRequestForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

class kt_DataBase;
class kt_Portalis;

// The player's support window: submits a support ticket (2500 coins, spent once the server
// confirms it) or a bug report, and shows the staff's reply to the open one.
class kt_UserSupport : public Platform::Behaviour {
  public:
    static constexpr int kTicketCost = 2500;

    // The replay a bug report carries: the text of the last level run's, or empty for none.
    std::function<std::string()> replaySource;

    Platform::Ref<Platform::Dropdown> dropdownMenu;
    float WindowSize = 141;
    float ShowSpeed = 100;
    Platform::Ref<Platform::GameObject> LoginBlock;
    Platform::Ref<Platform::GameObject> ReplyWindow;
    Platform::Ref<Platform::InputField> TitleInput;
    Platform::Ref<Platform::InputField> ContentInput;
    Platform::Ref<Platform::Button> SummitButton;
    Platform::Ref<Platform::Button> CloseButton;
    Platform::Ref<Platform::Text> MessageText;
    Platform::Ref<Platform::Text> ReplyText;
    Platform::Ref<Platform::GameObject> Loading;
    Platform::Ref<Platform::Transform> WindowTransform;
    Platform::Ref<Platform::GameObject> Support;
    Platform::Ref<Platform::GameObject> Login;
    Platform::Ref<Platform::GameObject> Message;
    Platform::Ref<Platform::GameObject> Close;
    Platform::Ref<kt_Portalis> Portalis;
    Platform::Ref<kt_DataBase> DataBase;
    bool sending = false;
    int PendingReplyID = 0;
    bool ShowWindow = false;

    void Send();
    void SendBugs();
    void CheckTexts();
    void Show();
    void OpenTicket();
    void OpenBugs();
    void CloseTicket();
    void OnLogin();
    void CloseTicketIE();
    void ShowWindowIE(bool show);

    // What a ticket sends as its content: the chosen topic and the text typed for it.
    static std::string TicketContent(const std::string& choice, const std::string& typed);
    // The submit button's rule: a title of at least 3 characters and a content of more than 13.
    static bool TextsComplete(const std::string& title, const std::string& content);

    void Awake() override;
    void Start() override;

  private:
    enum class Kind { Ticket, Bug };
    void Open(Kind kind);
    Platform::Routine SendRoutine(Kind kind, std::string title, std::string content);
    Platform::Routine CheckRoutine(Kind kind);
    Platform::Routine CloseRoutine();
    Platform::Routine SlideRoutine(bool show);
    std::string Choice() const;
    // The fields every request of the player's starts with: the signature and the nick name.
    static Platform::WebForm AuthorForm(const std::string& nick);
    // The replay packed into the form, unless there is none or it is beyond what a report
    // carries (then the report goes without it).
    static void AddReplay(Platform::WebForm& form, const std::string& replay);
    bool SignedIn() const;
    void SetSending(bool on);
};

}  // namespace Toffola::Accounts
