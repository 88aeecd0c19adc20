/*
 * Stores changes to an account's record, with "typ" choosing the operation and a bare "type" of 1
 * leading to the staff one. Each path checks the signature and then a session before it writes.
 * The whole-record save answers from the storage callback; the others write on the request thread
 * and return their text at once. Success texts differ by operation, so they must stay as they are
 * for the client to tell them apart.
 */
#include <memory>

#include "server/app/ScriptError.h"
#include "server/auth/AccessGuard.h"
#include "server/auth/AccountRules.h"
#include "server/scripts/Scripts.h"

namespace Toffola::Server::Scripts {

namespace {

using Kind = ScriptError::Kind;

// Turns a write that reports false into a NotFound refusal, so callers can go straight on to their
// success text.
void Changed(bool ok) {
    if (!ok) throw ScriptError(Kind::NotFound, "account is gone");
}

// typ 1: the whole record. The session's claims go into the write itself, so the most frequent
// request costs one statement.
void SaveRecord(const FormReader& form, AppContext& context, const std::string& name,
                ScriptReply& reply) {
    const IStorage::RecordFields fields{form.Int("kills"), form.Int("deaths"), form.Int("score"),
                                        form.Int("Life"), form.Int("CheckMessage")};
    const std::string_view* token = form.Find("session");
    // A missing token and one that cannot be read both end as NoSession.
    const auto claims = token ? context.sessions.Read(*token, context.clock.Now()) : std::nullopt;
    if (!claims) throw ScriptError(Kind::NoSession, "no live session");
    // The write matches the token's account id and generation together with the signed name, so no
    // account is read first. The callback owns the reply from here on; if it is dropped without
    // running, the reply's destructor still answers.
    context.storage.SaveRecordIfLiveAsync(
        claims->accountId, claims->generation, name, fields,
        [reply = std::move(reply)](bool saved, const std::exception_ptr& error) mutable {
            if (error) return reply.Fail(error);
            if (!saved) return reply.Refuse(Kind::NoSession);
            reply.Send(Text("success"));
        });
}

// typ 3: seconds played since tracking began are added to the total.
HttpReply AddPlayTime(const FormReader& form, AppContext& context, const std::string& name) {
    const long long seconds = form.Int("playTime");
    // Zero is accepted and adds nothing; a negative value would lower the total.
    if (seconds < 0) throw ScriptError(Kind::BadRequest, "negative play time");
    const Account account = AccessGuard::OwnByName(form, context, name);
    Changed(context.storage.AddPlayTime(account.id, seconds));
    return Text("successpt");
}

// typ 4
HttpReply ChangeNick(const FormReader& form, AppContext& context, const std::string& name) {
    const std::string nick = form.LineText("nick", 64);
    if (!AccountRules::ValidNickName(nick)) throw ScriptError(Kind::BadRequest, "invalid nick");
    const Account account = AccessGuard::OwnByName(form, context, name);
    Changed(context.storage.SetNick(account.id, nick));
    return Text("successcn");
}

// typ 6: "name" carries the numeric ID; one of "coins" or "score".
HttpReply StoreCoinsOrScore(const FormReader& form, AppContext& context) {
    // The signature covers the decimal text of the parsed number, not the field as it was sent.
    const long long id = form.Int("name");
    form.CheckSignature(std::to_string(id), context.config.secretKey);
    const auto coins = form.OptionalInt("coins");
    const auto score = form.OptionalInt("score");
    // At least one value is required. If both are present, both are stored, coins first, by
    // separate writes.
    if (!coins && !score) throw ScriptError(Kind::BadRequest, "nothing to store");
    const Account account = AccessGuard::OwnById(form, context, id);
    if (coins) Changed(context.storage.SetCoins(account.id, *coins));
    if (score) Changed(context.storage.SetScore(account.id, *score));
    return Text("save");
}

// Staff: "type" 1 sets an account's gems.
HttpReply SetGems(const FormReader& form, AppContext& context) {
    const std::string name = form.LineText("name", 64);
    form.CheckSignature(name, context.config.secretKey);
    const long long gems = form.Int("score");
    // Comes before the lookup, so a caller who is not staff is refused without learning whether
    // the name exists.
    const Account staff = AccessGuard::Staff(form, context);
    const auto account = context.storage.FindByName(name);
    if (!account) throw ScriptError(Kind::NotFound, "no such account");
    Changed(context.storage.SetScore(account->id, gems));
    context.log.Write("staff " + staff.loginName + " set the gems of " + name);
    return Text("update");
}

}  // namespace

void DataBase(const FormReader& form, AppContext& context, ScriptReply& reply) {
    // "typ" and "type" are different fields: "type" is looked at only when "typ" is absent.
    if (!form.Has("typ")) {
        if (form.OptionalInt("type") == 1) return reply.Send(SetGems(form, context));
        throw ScriptError(Kind::BadRequest, "unknown selector");
    }
    const long long typ = form.Int("typ");
    // Branches off before the shared name handling below because "name" holds a number here and is
    // signed as one.
    if (typ == 6) return reply.Send(StoreCoinsOrScore(form, context));
    // Unknown selectors, such as 2 or 5, are refused before the name and signature are read.
    if (typ != 1 && typ != 3 && typ != 4) throw ScriptError(Kind::BadRequest, "unknown selector");
    const std::string name = form.LineText("name", 64);
    form.CheckSignature(name, context.config.secretKey);
    // Gets `reply` itself because its answer follows the queued write; the calls below return a
    // finished reply to send.
    if (typ == 1) return SaveRecord(form, context, name, reply);
    if (typ == 3) return reply.Send(AddPlayTime(form, context, name));
    reply.Send(ChangeNick(form, context, name));
}

}  // namespace Toffola::Server::Scripts
