#include "app/AutoplayTour.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <vector>

#include "accounts/kt_Portalis.h"
#include "app/Bot.h"
#include "app/ScenePath.h"
#include "app/SimGame.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "monetisation/AdCardView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Text.h"
#include "progress/LevelsMap.h"
#include "progress/MapLevel.h"

namespace Toffola::App {

namespace {

using Platform::GameObject;
using Scripts::Level::GameState;

constexpr int kFailed = 1;
// Game seconds a panel change of the sign-in screen may take.
constexpr double kPanelSeconds = 10;
// Game seconds a shown panel gets to come in before it is used.
constexpr double kSettleSeconds = 0.5;
// Game seconds an interstitial asked for by a button may take to come over the next scene.
constexpr double kAdvertSeconds = 3;

// A stream that keeps nothing: the simulator's report lines are not the tour's output.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

std::string RandomDigits(int n) {
    std::random_device seed;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text;
    for (int i = 0; i < n; ++i)
        text += static_cast<char>('0' + digit(seed));
    return text;
}

std::string Label(const std::string& path) {
    GameObject* object = ScenePath::Find(path);
    auto* text = object ? object->GetComponentInChildren<Platform::Text>() : nullptr;
    return text ? text->text : std::string{};
}

// "scheme://host:port" of a URL.
std::string Origin(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const auto path = url.find('/', scheme + 3);
    return url.substr(0, path);
}

class Tour {
  public:
    Tour(const AutoplayTour::Settings& settings, std::ostream& out, std::ostream& err)
        : settings_(settings), out_(out), err_(err), game_(GameSettings(settings), null_, err) {
        // The game's running commentary would bury the progress lines: warnings and errors only.
        console_ = Platform::Log::consoleOutput();
        Platform::Log::SetConsoleOutput(false);
        sink_ = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& text) {
            if (level != Platform::LogLevel::Info)
                err_ << "[" << Platform::LogLevelName(level) << "] " << text << std::endl;
        });
    }
    ~Tour() {
        Platform::Log::RemoveSink(sink_);
        Platform::Log::SetConsoleOutput(console_);
    }
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    int Run() {
        if (const int status = game_.Start(); status != SimGame::kOk) return Stop(status, "start");
        if (ScenePath::Find("Welcome/Play")) {
            out_ << "signed in as "
                 << std::regex_replace(Label("WelcomeText"), std::regex("<[^>]*>|^Welcome "), "")
                 << " (remembered)" << std::endl;
        } else if (const int status = SignUpAndIn(); status != SimGame::kOk) {
            return status;
        }
        if (const int status = Step(game_.Click("Welcome/Play"), "Welcome/Play"); status != 0)
            return status;
        for (int played = 0; played < settings_.levels; ++played)
            if (const int status = PlayFrontierLevel(); status != SimGame::kOk) return status;
        return SimGame::kOk;
    }

  private:
    static SimGame::Settings GameSettings(const AutoplayTour::Settings& s) {
        SimGame::Settings game;
        game.scene = "main";
        game.server = s.server;
        game.frameDt = s.frameDt;
        game.maxSeconds = s.maxSeconds;
        std::random_device seed;
        game.seed = static_cast<int>(seed() % 100000);
        return game;
    }

    int Stop(int status, const std::string& what) {
        if (status == SimGame::kTimeBound)
            err_ << "autoplay: " << what << " did not happen within " << settings_.maxSeconds
                 << " s of game time" << std::endl;
        else
            err_ << "autoplay: " << what << " failed" << std::endl;
        return status;
    }
    int Fail(const std::string& why) {
        err_ << "autoplay: " << why << std::endl;
        return kFailed;
    }
    // The sign-in screen did not go on: what it says, or that the server did not answer.
    int Refused(const std::string& what) {
        const std::string said = Label("LogText");
        return Fail(what + " failed: " +
                    (said.empty() ? "no answer from the server at " + settings_.server : said));
    }
    int Step(int status, const std::string& what) {
        return status == SimGame::kOk ? status : Stop(status, what);
    }
    int Click(const std::string& path) { return Step(game_.Click(path), "click " + path); }
    int Type(const std::string& path, const std::string& text) {
        return Step(game_.Type(path, text), "type into " + path);
    }
    // Until `path` shows, then as long as a panel takes to come in, as a player waits.
    int WaitFor(const std::string& path) {
        return InOrder([&] { return Step(game_.WaitFor(path), "\"" + path + "\""); },
                       [&] { return Step(game_.Wait(kSettleSeconds), "settling"); });
    }
    // Runs frames until `done` holds, at most `seconds` of game time; whether it holds.
    bool Until(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / settings_.frameDt);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            if (game_.RunFrames(1) != SimGame::kOk) return false;
        }
        return done();
    }
    // Which of two objects shows first within a panel's change; none when neither does.
    std::optional<bool> Either(const std::string& first, const std::string& second) {
        std::optional<bool> seen;
        Until(
            [&] {
                if (ScenePath::Find(first))
                    seen = true;
                else if (ScenePath::Find(second))
                    seen = false;
                return seen.has_value();
            },
            kPanelSeconds);
        return seen;
    }
    // Runs the steps in order up to the first that fails; its status.
    template <typename... Steps>
    static int InOrder(Steps&&... steps) {
        int status = SimGame::kOk;
        ((status = status == SimGame::kOk ? steps() : status), ...);
        return status;
    }

    int SignUpAndIn() {
        // A remembered account still waiting for its link: its mail is looked for, and the
        // sign-in screen keeps its name and password to sign in with.
        if (ScenePath::Find("VerifyEmail/Back")) {
            const std::string name = Accounts::kt_Portalis::Instance
                                         ? Accounts::kt_Portalis::Instance->Remembered().UserName()
                                         : std::string();
            if (name.empty()) return Fail("the sign-in screen asks to verify an account unnamed");
            out_ << "the remembered account " << name << " is not verified yet" << std::endl;
            return InOrder(
                [&] { return Verify(name + ":"); }, [&] { return Click("VerifyEmail/Back"); },
                [&] { return WaitFor("SignIn/SignInButton"); }, [&] { return SignIn(name, {}); });
        }
        if (!ScenePath::Find("SignIn/CreateAccount"))
            return Fail("the game opened neither signed in nor at the sign-in screen");
        const std::string name = "bot" + RandomDigits(8);
        const std::string password = "Bot-" + RandomDigits(12);
        const std::string email = name + "@example.com";
        if (const int s = InOrder([&] { return Click("SignIn/CreateAccount"); },
                                  [&] { return WaitFor("SignUp/UserName"); });
            s != 0)
            return s;
        for (const auto& [path, text] : std::vector<std::pair<std::string, std::string>>{
                 {"SignUp/UserName", name},
                 {"SignUp/NickName", "Bot " + name.substr(3)},
                 {"SignUp/Email", email},
                 {"SignUp/Password", password},
                 {"SignUp/RePassword", password}})
            if (const int s = Type(path, text); s != 0) return s;
        if (const int s = Click("SignUp/Register"); s != 0) return s;
        if (!Either("Registered/Back", "VerifyEmail/Back")) return Refused("sign-up");
        out_ << "signed up as " << name << std::endl;
        return InOrder([&] { return Verify(email); }, [&] { return Click("Registered/Back"); },
                       [&] { return WaitFor("SignIn/SignInButton"); },
                       [&] { return SignIn(name, password); });
    }

    // Signs in on the sign-in screen, with the password typed (and remembered) when given,
    // else with what the screen holds.
    int SignIn(const std::string& name, const std::optional<std::string>& password) {
        if (password)
            if (const int s = InOrder([&] { return Type("SignIn/UserName", name); },
                                      [&] { return Type("SignIn/Password", *password); },
                                      [&] { return Click("SignIn/Remember"); });
                s != 0)
                return s;
        if (const int s = Click("SignIn/SignInButton"); s != 0) return s;
        const auto in = Either("Welcome/Play", "VerifyEmail/Back");
        if (!in) return Refused("sign-in");
        if (!*in)
            return Fail(
                "the account waits for its mail's link to be opened; pass --outbox DIR "
                "(the server's outbox folder) to let the player open it");
        out_ << "signed in as " << name << std::endl;
        return SimGame::kOk;
    }

    // Opens the link of the newest mail in the server's outbox that holds `account` (the
    // address or the name the mail greets); nothing to do without an outbox.
    int Verify(const std::string& account) {
        if (settings_.outbox.empty()) return SimGame::kOk;
        std::vector<std::filesystem::path> mails;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(settings_.outbox, ec))
            if (entry.path().extension() == ".eml") mails.push_back(entry.path());
        if (ec)
            return Fail("the outbox " + settings_.outbox.string() +
                        " cannot be read: " + ec.message());
        // Names sort in the order the server wrote them: the newest first.
        std::sort(mails.rbegin(), mails.rend());
        for (const auto& file : mails) {
            std::ifstream in(file, std::ios::binary);
            const std::string mail{std::istreambuf_iterator<char>(in), {}};
            const auto link = AutoplayTour::VerificationLink(mail, account, settings_.server);
            if (!link) continue;
            auto request = Platform::WebRequest::Get(*link);
            request->SendWebRequest();
            const int frames = static_cast<int>(settings_.maxSeconds / settings_.frameDt);
            for (int i = 0; i < frames && !request->isDone(); ++i)
                if (const int s = game_.RunFrames(1); s != SimGame::kOk) return s;
            if (!request->isDone() || request->text().find("active") == std::string::npos)
                return Fail("the verification link " + *link +
                            " was not taken: " + request->text());
            out_ << "opened the verification link in " << file.filename().string() << std::endl;
            return SimGame::kOk;
        }
        return Fail("no mail for " + account + " with a verification link to " + settings_.server +
                    " in " + settings_.outbox.string());
    }

    // Taps the map's frontier level, plays it with the built-in player, prints its line and
    // comes back to the map.
    int PlayFrontierLevel() {
        using Scripts::MapScripts::LevelsMap;
        if (!Until([] { return LevelsMap::_instance && LevelsMap::_instance->CharacterLevel; },
                   settings_.maxSeconds))
            return Fail("the map did not show its frontier level");
        if (const int s = game_.RunUntilIdle(); s != 0) return Stop(s, "the map");
        if (const int s = CloseAdvert(); s != 0) return s;
        const int level = LevelsMap::_instance->CharacterLevel->Number;
        const std::string button = "Level_" + std::to_string(level);
        // The first day's reward is offered once the server's time is in, maybe over the tap.
        for (int tries = 0; tries < 2 && !ScenePath::Find("MenuPlay/Image/Play"); ++tries) {
            if (ScenePath::Find("Daily/Image/Claim"))
                if (const int s = Click("Daily/Image/Claim"); s != 0) return s;
            if (const int s = Click(button); s != 0) return s;
        }
        if (!ScenePath::Find("MenuPlay/Image/Play"))
            return Fail("level " + std::to_string(level) + " did not offer to play (" +
                        OpenPopups() + ")");
        if (const int s = InOrder([&] { return Click("MenuPlay/Image/Play"); },
                                  [&] { return WaitFor("Limit"); }, [&] { return CloseAdvert(); });
            s != 0)
            return s;
        if (const int s = Bot(game_).Play(); s != SimGame::kOk) return Stop(s, "playing");
        auto* controller = game_.Controller();
        if (!controller || !game_.LevelEnded())
            return Fail("level " + std::to_string(level) + " got stuck");
        const GameState state = controller->gameStatus();
        const bool won = state == GameState::Win;
        out_ << "level " << level << ": " << (won ? "won" : "lost") << ", " << controller->stars
             << (controller->stars == 1 ? " star" : " stars") << ", score "
             << Scripts::Level::LevelManager::Score << ", " << controller->moveID
             << (controller->moveID == 1 ? " move" : " moves") << std::endl;
        if (won)
            return InOrder([&] { return WaitFor("MenuComplete/Image/Map"); },
                           [&] { return Click("MenuComplete/Image/Map"); });
        // Lost: the continue offer is declined, the failed menu leads to the map.
        return InOrder(
            [&] { return state == GameState::PreFailed ? WaitFor("GiveUp") : SimGame::kOk; },
            [&] { return state == GameState::PreFailed ? Click("GiveUp") : SimGame::kOk; },
            [&] { return WaitFor("MenuFailed/Image/Map"); },
            [&] { return Click("MenuFailed/Image/Map"); });
    }

    // The interstitial a button asked for comes over the screen after the scene loads; a player
    // closes it before going on.
    int CloseAdvert() {
        static const std::string close = Scripts::Monetisation::AdCardView::kClosePath;
        if (!Until([] { return ScenePath::Find(close) != nullptr; }, kAdvertSeconds))
            return SimGame::kOk;
        return InOrder([&] { return WaitFor(close); }, [&] { return Click(close); });
    }

    static std::string OpenPopups() {
        std::string names;
        for (const auto& popup : ScenePath::ActiveTagged("Popup"))
            names += (names.empty() ? "" : ", ") + popup;
        return names.empty() ? "no popup" : "open: " + names;
    }

    AutoplayTour::Settings settings_;
    std::ostream& out_;
    std::ostream& err_;
    NullBuffer nothing_;
    std::ostream null_{&nothing_};
    bool console_ = true;
    int sink_ = -1;
    SimGame game_;
};

}  // namespace

std::optional<std::string> AutoplayTour::VerificationLink(const std::string& mail,
                                                          const std::string& account,
                                                          const std::string& server) {
    if (mail.find(account) == std::string::npos) return std::nullopt;
    std::smatch link;
    if (!std::regex_search(mail, link, std::regex(R"(https?://[^\s"'<>]+kt_Verify\.php\?key=\w+)")))
        return std::nullopt;
    if (Origin(link.str()) != Origin(server)) return std::nullopt;
    return link.str();
}

int AutoplayTour::Run(const Settings& settings, std::ostream& out, std::ostream& err) {
    if (settings.server.empty()) {
        err << "autoplay: no server to play against; pass --server URL" << std::endl;
        return kFailed;
    }
    Tour tour(settings, out, err);
    return tour.Run();
}

}  // namespace Toffola::App
