/*
 * Turns a script type or a full address into a web request that is sent during construction.
 */
#include "accounts/kt_Request.h"

namespace Toffola::Accounts {

namespace {
std::string UrlOf(kt_PortalisDataBase::URLType type) {
    const kt_PortalisDataBase* settings = kt_PortalisDataBase::Instance();
    return settings ? settings->GetUrl(type) : std::string();
}
}  // namespace

// Needs www_ declared before operation_: members are initialised in declaration order.
kt_Request::kt_Request(kt_PortalisDataBase::URLType type, const Platform::WebForm& form)
    : www_(Platform::WebRequest::Post(UrlOf(type), form)), operation_(www_->SendWebRequest()) {}

kt_Request::kt_Request(const std::string& getUrl)
    : www_(Platform::WebRequest::Get(getUrl)), operation_(www_->SendWebRequest()) {}

}  // namespace Toffola::Accounts
