/*
 * Decides which account a request acts for. The public checks differ in how they find the account,
 * by name, by ID or from the token itself, and then pass it to Live, which ties the token to that
 * account. They return a copy of the account as it was loaded for this request.
 */
#include "server/auth/AccessGuard.h"

#include "server/app/ScriptError.h"
#include "server/auth/SessionService.h"

namespace Toffola::Server {

using Kind = ScriptError::Kind;

Account AccessGuard::Live(const FormReader& form, AppContext& context,
                          const std::optional<Account>& account) {
    const std::string_view* token = form.Find("session");
    // The order matters: the account and the token are tested before either is dereferenced. An
    // unknown account, a banned one and a dead session give the same refusal, so the caller cannot
    // tell which it was.
    if (!account || !token || account->IsBanned() ||
        !context.sessions.IsLiveFor(*token, *account, context.clock.Now()))
        throw ScriptError(Kind::NoSession, "no live session");
    return *account;
}

Account AccessGuard::OwnByName(const FormReader& form, AppContext& context,
                               const std::string& name) {
    return Live(form, context, context.storage.FindByName(name));
}

Account AccessGuard::OwnById(const FormReader& form, AppContext& context, long long id) {
    return Live(form, context, context.storage.FindById(id));
}

Account AccessGuard::OwnBySession(const FormReader& form, AppContext& context) {
    const std::string_view* token = form.Find("session");
    const auto claims = token ? context.sessions.Read(*token, context.clock.Now()) : std::nullopt;
    if (!claims) throw ScriptError(Kind::NoSession, "no live session");
    // The claims just tell which account to load; Live still checks the token against the stored
    // account, including its ban.
    return Live(form, context, context.storage.FindById(claims->accountId));
}

Account AccessGuard::Staff(const FormReader& form, AppContext& context) {
    const std::string_view* staff = form.Find("staff");
    if (!staff) throw ScriptError(Kind::NotPermitted, "not a staff request");
    std::optional<Account> account = context.storage.FindByName(std::string(*staff));
    try {
        account = Live(form, context, account);
    } catch (const ScriptError&) {
        // Live reports NoSession, which is changed here so that a failed staff check has one kind.
        throw ScriptError(Kind::NotPermitted, "no live staff session");
    }
    if (!account->IsStaff()) throw ScriptError(Kind::NotPermitted, "not staff");
    return *account;
}

std::optional<Account> AccessGuard::StaffIfAny(const FormReader& form, AppContext& context) {
    if (!form.Has("staff")) return std::nullopt;
    try {
        return Staff(form, context);
    } catch (const ScriptError&) {
        // Just refusals become "no staff"; other exceptions, such as one from storage, pass on to
        // the caller.
        return std::nullopt;
    }
}

}  // namespace Toffola::Server
