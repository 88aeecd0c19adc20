#pragma once

#include <gtest/gtest.h>

#include "tests/accounts/support/BackendServer.h"

namespace Toffola::Testing {

// A group of tests sharing one real backend (started once for the group), with the staff
// account "chief" (an Admin); every test signs up accounts of its own.
class SharedBackendTest : public ::testing::Test {
  protected:
    static constexpr const char* kStaffPassword = "Chief-pass-1";

    static void SetUpTestSuite() {
        server_ = new BackendServer({{"chief", "Admin", kStaffPassword}});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->Started()); }

    static inline BackendServer* server_ = nullptr;
};

}  // namespace Toffola::Testing
