#include "server/scripts/ScriptApplication.h"

#include <future>

#include "server/app/ScriptError.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server {

using Kind = ScriptError::Kind;

// parts_ is declared before context_ and so is initialised first, which context_ needs because it
// is made from parts_. The route table pairs each path with a handler.
ScriptApplication::ScriptApplication(std::unique_ptr<ServerParts> parts)
    : parts_(std::move(parts)), context_(parts_->Context()) {
    // Fills `handler` and leaves `later` null; the other helper does the reverse. HandleAsync
    // tells the two kinds of route apart by testing `later`.
    const auto now = [](const char* path, const char* method, Handler handler, bool signIn) {
        return std::pair{std::string_view(path), Route{{path, method, signIn}, handler, nullptr}};
    };
    const auto later = [](const char* path, LaterHandler handler, bool signIn) {
        return std::pair{std::string_view(path), Route{{path, "POST", signIn}, nullptr, handler}};
    };
    // The keys are views of string literals, which live as long as the program. A key built from a
    // temporary string would dangle.
    routes_ = {
        later("/kt_Login.php", Scripts::Login, true),
        later("/kt_Register.php", Scripts::Register, true),
        later("/kt_ResetPassword.php", Scripts::ResetPassword, true),
        later("/kt_ChangePassword.php", Scripts::ChangePassword, true),
        later("/kt_DataBase.php", Scripts::DataBase, false),
        now("/kt_Ranking.php", "POST", Scripts::Ranking, false),
        now("/kt_BanList.php", "POST", Scripts::BanList, false),
        now("/kt_Ban.php", "POST", Scripts::Ban, false),
        now("/kt_RequestUser.php", "POST", Scripts::RequestUser, false),
        now("/kt_Support.php", "POST", Scripts::Support, false),
        now("/kt_Bugs.php", "POST", Scripts::Bugs, false),
        now("/kt_Init.php", "GET", Scripts::Init, false),
        now("/gettime.php", "GET", Scripts::GetTime, false),
        now("/kt_Verify.php", "GET", Scripts::Verify, false),
    };
}

// Blocks the calling thread until the answer arrives. The callback refers to the local promise,
// which works because this function stays in get() until the value is set.
HttpReply ScriptApplication::Handle(const HttpRequest& request) {
    std::promise<HttpReply> answer;
    auto future = answer.get_future();
    HandleAsync(request, [&answer](HttpReply reply) { answer.set_value(std::move(reply)); });
    return future.get();
}

void ScriptApplication::Drain() {
    // Hash jobs may still write: they finish before the storage writer does.
    parts_->hashPool->Stop();
    parts_->storage->Drain();
}

// An unknown path answers 404 and a wrong method 405, both straight through `done`, before a
// ScriptReply exists.
void ScriptApplication::HandleAsync(const HttpRequest& request, Done done) {
    const auto found = routes_.find(request.path);
    if (found == routes_.end()) return done(Scripts::Text("error: no such script", 404));
    const Route& route = found->second;
    const std::string_view method = route.reply.method;
    // HEAD is accepted wherever GET is: HEAD on /gettime.php runs its handler, while POST there
    // gets 405.
    if (request.method != method && !(request.method == "HEAD" && method == "GET"))
        return done(Scripts::Text("error: method not allowed", 405));
    // From here `reply` owns `done`. It also keeps a pointer to route.reply, so routes_ must not
    // change while requests are pending.
    ScriptReply reply(std::move(done), route.reply, context_.log);
    for (const auto* fields : {&request.form, &request.query})
        for (const auto& [name, value] : *fields)
            if (!FormReader::ValidUtf8(name) || !FormReader::ValidUtf8(value))
                return reply.Refuse(Kind::BadRequest);
    // `form` is a local, so a handler that answers later must copy what it needs out of it before
    // returning.
    const FormReader form(request);
    // Run turns exceptions from either kind of handler into an answer. A later handler that
    // returns without sending or moving `reply` leaves the destructor to answer 500.
    reply.Run([&] {
        if (route.later)
            route.later(form, context_, reply);
        else
            reply.Send(route.handler(form, context_));
    });
}

}  // namespace Toffola::Server
