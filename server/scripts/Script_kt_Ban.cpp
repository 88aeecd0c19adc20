#include "server/app/ScriptError.h"
#include "server/auth/AccessGuard.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

namespace {

using Kind = ScriptError::Kind;

Account Target(AppContext& context, const std::string& name) {
    auto account = context.storage.FindByName(name);
    if (!account) throw ScriptError(Kind::NotFound, "no such account");
    return *account;
}

// The "banned by" of a ban a player puts on their own account: what the game sends there.
constexpr const char* kSelfBanBy = "Admin";

// type 1: by staff ("staff" + "session"), or by the player on their own account ("session").
// Staff name the address and the "banned by" text; a player's own ban records the address the
// server sees on the connection and the server's own "banned by", whatever the request says (a
// ban-list entry shuts out every device at its address).
HttpReply BanAccount(const FormReader& form, AppContext& context, const std::string& name) {
    const std::string reason = form.LineText("reason", 512);
    const std::string ip = form.OptionalLineText("myIP", 64).value_or("");
    const std::string by = form.OptionalLineText("mBy", 64).value_or("Admin");
    const bool byStaff = form.Has("staff");
    const Account actor =
        byStaff ? AccessGuard::Staff(form, context) : AccessGuard::OwnByName(form, context, name);
    const Account target = actor.loginName == name ? actor : Target(context, name);
    BanEntry entry{
        target.id,
        target.loginName,
        reason,
        byStaff ? (ip.empty() ? target.savedIp : ip) : std::string(form.request().peerAddress),
        byStaff ? by : kSelfBanBy,
        actor.loginName,
        context.clock.Now()};
    if (!context.storage.Ban(entry)) throw ScriptError(Kind::NotFound, "account is gone");
    context.log.Write("account " + name + " banned by " + actor.loginName);
    return Text("success");
}

HttpReply LiftBan(const FormReader& form, AppContext& context, const std::string& name) {
    const Account staff = AccessGuard::Staff(form, context);
    if (!context.storage.LiftBan(Target(context, name).id))
        throw ScriptError(Kind::NotFound, "account is gone");
    context.log.Write("ban of account " + name + " lifted by " + staff.loginName);
    return Text("success");
}

// type 3: a role change. Banned goes through the ban list like any ban; leaving Banned lifts it.
HttpReply ChangeRole(const FormReader& form, AppContext& context, const std::string& name) {
    const long long status = form.Int("status");
    if (status < 0 || status > 3) throw ScriptError(Kind::BadRequest, "unknown role");
    const Account staff = AccessGuard::Staff(form, context);
    const Account target = Target(context, name);
    bool ok;
    if (status == static_cast<int>(AccountStatus::Banned)) {
        ok = context.storage.Ban({target.id, target.loginName, "", target.savedIp, "Admin",
                                  staff.loginName, context.clock.Now()});
    } else {
        ok = (!target.IsBanned() || context.storage.LiftBan(target.id)) &&
             context.storage.SetStatus(target.id, static_cast<int>(status));
    }
    if (!ok) throw ScriptError(Kind::NotFound, "account is gone");
    context.log.Write("role of account " + name + " set to " + std::to_string(status) + " by " +
                      staff.loginName);
    return Text("update");
}

}  // namespace

HttpReply Ban(const FormReader& form, AppContext& context) {
    const long long type = form.Int("type");
    if (type < 1 || type > 3) throw ScriptError(Kind::BadRequest, "unknown selector");
    const std::string name = form.LineText("name", 64);
    form.CheckSignature(name, context.config.secretKey);
    if (type == 1) return BanAccount(form, context, name);
    if (type == 2) return LiftBan(form, context, name);
    return ChangeRole(form, context, name);
}

}  // namespace Toffola::Server::Scripts
