#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/LoginUserInfo.h"
#include "accounts/kt_RememberedLogin.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Toffola::Accounts {

class kt_BanSystem;
class kt_DataBase;
class kt_PortalisDataBase;
class kt_SignIn;

// The sign-in screen's controller: the start-up checks (game version, ban list), sign-in,
// sign-up, guest play, forgotten and changed passwords through its panels, and the continuous
// refresh sign-in with the remembered credentials that keeps the record in step with the
// server (it survives scene loads after its first success).
class kt_Portalis : public Platform::Behaviour {
  public:
    // Panel indices the code switches to.
    enum Panel {
        kSignIn = 0,
        kSignUp = 1,
        kVerifyEmail = 2,
        kWelcome = 3,
        kRegistered = 4,
        kChangePassword = 5,
        kResetStep1 = 6,
        kResetStep2 = 7,
    };

    static inline kt_Portalis* Instance = nullptr;

    std::vector<Platform::Ref<Platform::GameObject>> Panels;
    Platform::Ref<Platform::GameObject> LoadingUI;
    std::string DataBaseTemplate = "Prefabs/kt_DataBase";
    Platform::Ref<Platform::GameObject> TermsAndConditions;
    Platform::Ref<Platform::GameObject> AdminPanelButon;
    Platform::Ref<Platform::GameObject> ClanButton;
    Platform::Ref<Platform::GameObject> OutdatedUI;
    Platform::Ref<Platform::GameObject> OutdatedUI2;
    Platform::Ref<Platform::Animator> PanelAnim;
    Platform::Ref<Platform::Text> LogText;
    Platform::Ref<Platform::Text> LoginSuccessText;
    Platform::Ref<Platform::CanvasGroup> FadeAlpha;
    Platform::Ref<Platform::Button> GuestButton;
    Platform::Ref<Platform::GameObject> LoginUI;
    Platform::Event<> OnLogin;

    bool isRequesting = false;
    Platform::Ref<kt_DataBase> DataBase;
    bool isLogin = false;
    std::shared_ptr<LoginUserInfo> LocalUserInfo;
    Platform::Ref<kt_BanSystem> Ban;
    Platform::Ref<kt_SignIn> SignIn;
    std::string U, P;

    const std::string& CurrentIp() const { return currentIP_; }
    kt_RememberedLogin& Remembered() { return remembered_; }

    void ChangePanel(int id);
    void Login(const std::string& user, const std::string& pass);
    void SinUp(const std::string& user, const std::string& nick, const std::string& pass,
               const std::string& email);
    void RequestNewPassword(const std::string& user, const std::string& email);
    // Step 2 of the reset: the key is the one the server mailed.
    void ResetPassword(const std::string& user, const std::string& pass, const std::string& key);
    void ChangePassword(const std::string& pass, const std::string& newpass);
    void PlayAsGuest();
    // The server could not be reached at start: the checks end and guest play is offered.
    void AllowGuestOffline();
    void Continue();
    void LoadAdminPanel();
    void LoadClanMenu();
    void ShowTerms(bool active);
    void RemoveLogin();
    void SetLogText(const std::string& text);
    void ErrorType(const std::string& error);
    static std::string Md5Sum(const std::string& input);

    // The message of the error table for a sign-in family reply that is not a success.
    static std::string ErrorMessage(const std::string& reply);
    // Something the player waits for is under way: the start-up checks, a sign-in family
    // routine, a panel change, the fade before a scene load. (Requests are counted by the HTTP
    // client; the continuous refresh alone is `refreshing()`.)
    bool busy() const;
    bool refreshing() const { return refreshInFlight_; }
    // After a password change: the new password becomes the cached one (and the remembered one
    // when this account is remembered).
    void PasswordChanged(const std::string& newPassword);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Platform::Routine StartUpRoutine();
    Platform::Routine ChangePanelRoutine(int id);
    Platform::Routine LoginRoutine(std::string user, std::string pass);
    Platform::Routine RefreshRoutine();
    Platform::Routine SignUpRoutine(std::string user, std::string nick, std::string pass,
                                    std::string email);
    Platform::Routine RequestKeyRoutine(std::string user, std::string email);
    Platform::Routine ResetRoutine(std::string user, std::string pass, std::string key);
    Platform::Routine ChangePasswordRoutine(std::string pass, std::string newpass);
    Platform::Routine FadeAndLoad(std::string scene);
    // The sign-in hand-over shared by the interactive and the refresh sign-in.
    void HandOver(const std::shared_ptr<LoginUserInfo>& info, const std::string& pass);
    // Starts a sign-in family request: false (nothing started) while one is in flight or
    // without settings.
    bool BeginRequest();
    void EndRequest();
    void ShowLoading(bool show);
    kt_DataBase* Holder() const;

    kt_RememberedLogin remembered_;
    std::string currentIP_;
    bool startingUp_ = false;
    int routines_ = 0;  // sign-in family routines under way
    int panelChanges_ = 0;
    bool fading_ = false;
    bool refreshInFlight_ = false;
    float nextRefreshAt_ = 0;
    // The remembered credentials the server refused (by the store generation): not tried
    // again until they are stored anew.
    bool refreshRefused_ = false;
    unsigned refusedGeneration_ = 0;
    bool malformedRefreshLogged_ = false;
};

}  // namespace Toffola::Accounts
