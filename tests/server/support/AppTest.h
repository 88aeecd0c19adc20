/*
 * Gives storage tests a fixture that starts a new server for each test and backend, and a macro
 * that registers a suite for both backends. A suite is an alias of the fixture, its tests use
 * TEST_P, and without the macro they have no parameters to run with.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/server/support/AppTestBed.h"

namespace Toffola::Server::Testing {

// Runs each test once on SQLite and once on PostgreSQL (skipped when TOFFOLA_TEST_PG is unset).
class AppTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so bed stays null; the test body is then not run.
        if (!AppTestBed::Available(GetParam()))
            GTEST_SKIP() << "TOFFOLA_TEST_PG is not set: PostgreSQL cases skipped";
        bed = std::make_unique<AppTestBed>(GetParam());
    }

    // Post and return the reply body.
    std::string Body(const std::string& script, const AppTestBed::Fields& fields,
                     const std::string& peer = "127.0.0.1") {
        return bed->Post(script, fields, peer).body;
    }

    std::unique_ptr<AppTestBed> bed;
};

}  // namespace Toffola::Server::Testing

// The last argument names the cases by backend, as in
// Storage/Concurrency.ParallelSavesAllLand/Sqlite. The full qualification lets the macro be used
// from another namespace.
#define TOFFOLA_ON_BOTH_STORAGES(suite)                                   \
    INSTANTIATE_TEST_SUITE_P(                                             \
        Storage, suite,                                                   \
        ::testing::Values(::Toffola::Server::Testing::Backend::Sqlite,    \
                          ::Toffola::Server::Testing::Backend::Postgres), \
        [](const auto& info) { return ::Toffola::Server::Testing::BackendName(info.param); })
