#pragma once

#include <string>

#include "server/app/AppContext.h"
#include "server/app/FormReader.h"
#include "server/auth/CredentialCache.h"
#include "server/auth/HashPool.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/SessionService.h"
#include "server/http/HttpReply.h"
#include "server/mail/IMailer.h"
#include "server/scripts/ScriptReply.h"

// One handler per backend script: a function from the request's fields to the reply text.
// Handlers throw ScriptError for requests they refuse; the application turns it into the
// script's error reply.
namespace Toffola::Server::Scripts {

// The sign-in family checks what it can at once and hands the password hash, and what follows
// it, to the hash pool (ScriptReply::SendFromHashPool).
void Login(const FormReader& form, AppContext& context, ScriptReply& reply);     // kt_Login
void Register(const FormReader& form, AppContext& context, ScriptReply& reply);  // kt_Register
void ResetPassword(const FormReader& form, AppContext& context,
                   ScriptReply& reply);  // kt_ResetPassword
void ChangePassword(const FormReader& form, AppContext& context,
                    ScriptReply& reply);  // kt_ChangePassword
// kt_DataBase: the record save answers once its queued write has committed.
void DataBase(const FormReader& form, AppContext& context, ScriptReply& reply);
HttpReply Ranking(const FormReader& form, AppContext& context);      // kt_Ranking
HttpReply BanList(const FormReader& form, AppContext& context);      // kt_BanList
HttpReply Ban(const FormReader& form, AppContext& context);          // kt_Ban
HttpReply RequestUser(const FormReader& form, AppContext& context);  // kt_RequestUser
HttpReply Support(const FormReader& form, AppContext& context);      // kt_Support
HttpReply Bugs(const FormReader& form, AppContext& context);         // kt_Bugs
HttpReply Init(const FormReader& form, AppContext& context);         // kt_Init (GET)
HttpReply GetTime(const FormReader& form, AppContext& context);      // gettime (GET)
HttpReply Verify(const FormReader& form, AppContext& context);       // kt_Verify?key= (GET)

// A plain-text reply.
inline HttpReply Text(std::string body, int status = 200) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

}  // namespace Toffola::Server::Scripts
