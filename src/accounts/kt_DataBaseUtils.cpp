/*
 * Joins the protocol helpers to the running client: parse warnings go to the platform log, the
 * signing key comes from the settings and scenes load through SceneManager.
 */
#include "accounts/kt_DataBaseUtils.h"

#include "accounts/kt_PortalisDataBase.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "protocol/RequestSignature.h"

namespace Toffola::Accounts {

int kt_DataBaseUtils::ToInt(std::string_view str) {
    std::string warning;
    // Named in full because this class's own ToInt hides the base one, which takes the warning
    // pointer.
    const int value = Protocol::kt_DataBaseUtils::ToInt(str, &warning);
    if (!warning.empty()) Platform::Log::Warning(warning);
    return value;
}

std::string kt_DataBaseUtils::Signature(std::string_view subject) {
    const kt_PortalisDataBase* settings = kt_PortalisDataBase::Instance();
    if (!settings) return {};
    return Protocol::RequestSignature::Sign(subject, settings->SecretKey);
}

void kt_DataBaseUtils::LoadLevel(const std::string& scene) {
    Platform::SceneManager::LoadScene(scene);
}

void kt_DataBaseUtils::LoadLevel(int buildIndex) {
    Platform::SceneManager::LoadScene(buildIndex);
}

}  // namespace Toffola::Accounts
