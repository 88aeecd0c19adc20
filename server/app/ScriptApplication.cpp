/*
 * Maps exact request paths to handler functions and converts their failures into replies. A
 * request passes the path lookup, the method check and a UTF-8 check of its fields before its
 * handler runs with a FormReader and the shared context. The route table is filled in the
 * constructor and then just read, so concurrent lookups need no lock.
 */
#include "server/app/ScriptApplication.h"

#include "protocol/SignInError.h"
#include "server/app/ScriptError.h"
#include "server/app/Scripts.h"

namespace Toffola::Server {

using Kind = ScriptError::Kind;

// The context is taken from parts_, not from the parameter, which has been moved from by then.
// This relies on parts_ being declared before context_ in the class.
ScriptApplication::ScriptApplication(std::unique_ptr<ServerParts> parts)
    : parts_(std::move(parts)), context_(parts_->Context()) {
    routes_ = {
        {"/kt_Login.php", {"POST", Scripts::Login, true}},
        {"/kt_Register.php", {"POST", Scripts::Register, true}},
        {"/kt_ResetPassword.php", {"POST", Scripts::ResetPassword, true}},
        {"/kt_ChangePassword.php", {"POST", Scripts::ChangePassword, true}},
        {"/kt_DataBase.php", {"POST", Scripts::DataBase, false}},
        {"/kt_Ranking.php", {"POST", Scripts::Ranking, false}},
        {"/kt_BanList.php", {"POST", Scripts::BanList, false}},
        {"/kt_Ban.php", {"POST", Scripts::Ban, false}},
        {"/kt_RequestUser.php", {"POST", Scripts::RequestUser, false}},
        {"/kt_Support.php", {"POST", Scripts::Support, false}},
        {"/kt_Bugs.php", {"POST", Scripts::Bugs, false}},
        {"/kt_Init.php", {"GET", Scripts::Init, false}},
        {"/gettime.php", {"GET", Scripts::GetTime, false}},
        {"/kt_Verify.php", {"GET", Scripts::Verify, false}},
    };
}

// The sign-in family is decided first, since its clients get a numeric code. Kinds without a case
// of their own, such as Busy, fall to the bad request reply in both switches.
HttpReply ScriptApplication::Refuse(const Route& route, Kind kind) {
    using Protocol::SignInError;
    using Protocol::SignInErrorText;
    if (route.signInFamily) {
        switch (kind) {
            // A missing session and a missing permission share one code here, so the reply does
            // not tell them apart.
            case Kind::NoSession:
            case Kind::NotPermitted:
                return Scripts::Text(SignInErrorText::Reply(SignInError::UserNotFound));
            case Kind::NotFound:
                return Scripts::Text(SignInErrorText::Reply(SignInError::UnknownUser));
            default:
                return Scripts::Text(SignInErrorText::Reply(SignInError::BadRequest));
        }
    }
    if (route.method == std::string("GET")) return Scripts::Text("error: bad request", 400);
    switch (kind) {
        case Kind::BadSignature:
            return Scripts::Text("error: bad signature");
        case Kind::NoSession:
            return Scripts::Text("error: session expired or missing");
        case Kind::NotPermitted:
            return Scripts::Text("error: not permitted");
        case Kind::NotFound:
            return Scripts::Text("error: not found");
        default:
            return Scripts::Text("error: bad request");
    }
}

HttpReply ScriptApplication::Handle(const HttpRequest& request) {
    const auto found = routes_.find(request.path);
    if (found == routes_.end()) return Scripts::Text("error: no such script", 404);
    const Route& route = found->second;
    // route.method is a plain char pointer; wrapping it in std::string makes the comparison one of
    // text rather than of addresses.
    if (request.method != route.method &&
        !(request.method == "HEAD" && route.method == std::string("GET")))
        return Scripts::Text("error: method not allowed", 405);
    const FormReader form(request);
    // Covers both lists and the names too, so invalid bytes are refused even in fields the handler
    // would never read.
    for (const auto* fields : {&request.form, &request.query})
        for (const auto& [name, value] : *fields)
            if (!FormReader::ValidUtf8(name) || !FormReader::ValidUtf8(value))
                return Refuse(route, Kind::BadRequest);
    try {
        return route.handler(form, context_);
    } catch (const ScriptError& error) {
        // ScriptError derives from std::runtime_error, so this handler must stand before the
        // std::exception one, or refusals would be logged and answered as server errors.
        return Refuse(route, error.kind());
    } catch (const std::exception& error) {
        // The path equals a key of the route table at this point, so it adds no client-chosen text
        // to the log.
        context_.log.Write("error in " + request.path + ": " + error.what());
        return Scripts::Text("error: server", 500);
    }
}

}  // namespace Toffola::Server
