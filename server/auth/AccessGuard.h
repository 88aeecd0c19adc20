#pragma once

#include <optional>
#include <string>

#include "server/app/AppContext.h"
#include "server/app/FormReader.h"

namespace Toffola::Server {

// Who may act: a change to an account needs a live session of that account (field "session");
// a moderation request needs the live session of a staff account (fields "staff", its login
// name, and "session"). Each check throws ScriptError when it fails.
class AccessGuard {
  public:
    // The account with that login name, when the request carries its live session.
    static Account OwnByName(const FormReader& form, AppContext& context, const std::string& name);
    // The account with that numeric ID, when the request carries its live session.
    static Account OwnById(const FormReader& form, AppContext& context, long long id);
    // The account whose live session the request carries, whichever it is.
    static Account OwnBySession(const FormReader& form, AppContext& context);
    // The acting staff account.
    static Account Staff(const FormReader& form, AppContext& context);
    // The acting staff account when the request carries a valid staff session, else none.
    static std::optional<Account> StaffIfAny(const FormReader& form, AppContext& context);

  private:
    static Account Live(const FormReader& form, AppContext& context,
                        const std::optional<Account>& account);
};

}  // namespace Toffola::Server
