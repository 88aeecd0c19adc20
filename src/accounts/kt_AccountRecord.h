#pragma once

#include <memory>

#include "level_play/IAccountRecord.h"

namespace Toffola::Accounts {

class LoginUserInfo;

// The account record the level end books a win into: the signed-in record of the account
// holder, saved to the server; for a guest (or before any sign-in) the local record given.
class kt_AccountRecord : public Scripts::Level::IAccountRecord {
  public:
    // `guest`: what a guest books into; none keeps an in-memory local record.
    explicit kt_AccountRecord(std::shared_ptr<Scripts::Level::IAccountRecord> guest = nullptr);

    Scripts::Level::AccountProgress* LocalUser() override;
    void SaveData() override;
    void SaveNewCoins() override;

  private:
    // Copies the booked fields into the signed-in record; false when there is none (or it was
    // replaced since LocalUser() handed out the fields).
    bool WriteBack();

    std::shared_ptr<Scripts::Level::IAccountRecord> guest_;
    std::weak_ptr<LoginUserInfo> bound_;
    bool online_ = false;  // LocalUser() handed out the signed-in record's fields
    Scripts::Level::AccountProgress progress_;
};

}  // namespace Toffola::Accounts
