#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/IStorage.h"
#include "server/storage/StorageFactory.h"
#include "tests/server/support/AppTestBed.h"

namespace Toffola::Server::Testing {
namespace {

// Record saves on PostgreSQL go through the writer thread, a batch to a transaction. To put
// chosen saves into one batch, the test holds a row lock on a blocker account: the writer's
// first save waits on it inside PostgreSQL while the chosen saves queue up behind it.
class PostgresBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        schema = PgSchema::Create();
        if (!schema) GTEST_SKIP() << "TOFFOLA_TEST_PG is not set: PostgreSQL cases skipped";
        storage = StorageFactory::Open(schema->url(), "NORMAL");
        for (const char* name : {"blocker", "ann", "bob", "cid", "dee"}) {
            Account account;
            account.loginName = name;
            account.nickName = name;
            account.email = "none";
            ASSERT_EQ(storage->CreateAccount(account, false), IStorage::CreateResult::Created);
            ids[name] = account.id;
        }
    }

    struct Save {
        std::string name;
        long long kills;
        long long generation = 0;
    };
    struct Outcome {
        bool saved = false;
        bool failed = false;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    std::future<Outcome> Submit(const Save& save) {
        auto promise = std::make_shared<std::promise<Outcome>>();
        auto future = promise->get_future();
        storage->SaveRecordIfLiveAsync(ids.at(save.name), save.generation, save.name,
                                       {save.kills, 1, 0, 5, 0},
                                       [promise](bool saved, const std::exception_ptr& error) {
                                           promise->set_value({saved, error != nullptr});
                                       });
        return future;
    }

    // The saves, committed as one batch; their outcomes in order.
    std::vector<Outcome> OneBatch(const std::vector<Save>& saves) {
        pqxx::connection holder(schema->url());
        pqxx::work lock(holder);
        lock.exec_params("SELECT id FROM accounts WHERE id = $1 FOR UPDATE", ids.at("blocker"));
        auto blocked = Submit({"blocker", 1});
        // Until the writer's connection waits for this one's lock (bounded in attempts).
        pqxx::connection watcher(schema->url());
        const int holderPid = holder.backendpid();
        bool waiting = false;
        for (int attempt = 0; attempt < 100'000 && !waiting; ++attempt) {
            pqxx::nontransaction look(watcher);
            waiting = look.exec_params(
                              "SELECT count(*) FROM pg_stat_activity "
                              "WHERE $1 = ANY(pg_blocking_pids(pid))",
                              holderPid)[0][0]
                          .as<int>() > 0;
        }
        EXPECT_TRUE(waiting) << "the writer never waited for the row lock";
        std::vector<std::future<Outcome>> futures;
        for (const auto& save : saves)
            futures.push_back(Submit(save));
        lock.commit();
        EXPECT_EQ(blocked.get(), (Outcome{true, false}));
        std::vector<Outcome> outcomes;
        for (auto& future : futures)
            outcomes.push_back(future.get());
        return outcomes;
    }

    long long Kills(const std::string& name) { return storage->FindByName(name)->kills; }

    // A save of `kills` fails: its statement, or (`atCommit`) the COMMIT of its transaction.
    void RefuseKills(long long kills, bool atCommit) {
        pqxx::connection connection(schema->url());
        pqxx::nontransaction work(connection);
        const std::string n = std::to_string(kills);
        work.exec("CREATE FUNCTION refuse_" + n +
                  "() RETURNS trigger AS $$ BEGIN IF NEW.kills = " + n +
                  " THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        work.exec(std::string(atCommit
                                  ? "CREATE CONSTRAINT TRIGGER refuse_" + n +
                                        " AFTER UPDATE ON accounts DEFERRABLE INITIALLY "
                                        "DEFERRED"
                                  : "CREATE TRIGGER refuse_" + n + " BEFORE UPDATE ON accounts") +
                  " FOR EACH ROW EXECUTE FUNCTION refuse_" + n + "()");
    }

    std::unique_ptr<PgSchema> schema;
    std::unique_ptr<IStorage> storage;
    std::map<std::string, long long> ids;
};

TEST_F(PostgresBatch, EachSaveOfABatchGetsTheAnswerItWouldGetAlone) {
    ASSERT_TRUE(storage->Ban({ids.at("cid"), "cid", "cheat", "", "Admin", "Admin", 1}));
    const auto outcomes = OneBatch({
        {"ann", 10},
        {"bob", 20, 7},  // a session of another generation
        {"ann", 11},     // the same claims again: the later one stays
        {"cid", 30, 1},  // banned (the ban raised its generation)
        {"dee", 40},
        {"ann", 12, 1},  // ann's next generation is not hers yet
    });
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, false},
                                              {false, false},
                                              {true, false},
                                              {false, false},
                                              {true, false},
                                              {false, false}}));
    EXPECT_EQ(Kills("ann"), 11);
    EXPECT_EQ(Kills("bob"), 0);
    EXPECT_EQ(Kills("cid"), 0);
    EXPECT_EQ(Kills("dee"), 40);
}

// A statement that fails spoils a PostgreSQL transaction: the batch is done again without it,
// and only that save fails.
TEST_F(PostgresBatch, AFailingSaveFailsAloneAndTheOthersOfItsBatchCommit) {
    RefuseKills(13, false);
    const auto outcomes = OneBatch({{"ann", 10}, {"bob", 13}, {"dee", 40}});
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, false}, {false, true}, {true, false}}));
    EXPECT_EQ(Kills("ann"), 10);
    EXPECT_EQ(Kills("bob"), 0);
    EXPECT_EQ(Kills("dee"), 40);
}

// A COMMIT that fails (here a check deferred to the commit) fails every save of its batch, none
// of them is kept, and the writer goes on with the next batch.
TEST_F(PostgresBatch, AFailedCommitFailsEverySaveOfItsBatch) {
    RefuseKills(666, true);
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "a batch of one" : "a batch of three");
        const auto outcomes =
            alone ? OneBatch({{"bob", 666}}) : OneBatch({{"ann", 10}, {"bob", 666}, {"dee", 40}});
        for (const auto& outcome : outcomes)
            EXPECT_EQ(outcome, (Outcome{false, true}));
        EXPECT_EQ(Kills("ann"), 0);
        EXPECT_EQ(Kills("bob"), 0);
        EXPECT_EQ(Kills("dee"), 0);
    }
    EXPECT_EQ(Submit({"ann", 12}).get(), (Outcome{true, false}));
    EXPECT_EQ(Kills("ann"), 12);
}

// Names reach the statement inside a bound array: quotes, backslashes, braces and commas stay
// data.
TEST_F(PostgresBatch, NamesWithArraySyntaxStayData) {
    for (const char* name : {"a\"b", "c\\d", "{e,f}", "g h"}) {
        Account account;
        account.loginName = name;
        account.nickName = "odd";
        account.email = "none";
        ASSERT_EQ(storage->CreateAccount(account, false), IStorage::CreateResult::Created);
        ids[name] = account.id;
    }
    const auto outcomes =
        OneBatch({{"a\"b", 1}, {"c\\d", 2}, {"{e,f}", 3}, {"g h", 4}, {"ann", 5}});
    for (const auto& outcome : outcomes)
        EXPECT_EQ(outcome, (Outcome{true, false}));
    EXPECT_EQ(Kills("a\"b"), 1);
    EXPECT_EQ(Kills("c\\d"), 2);
    EXPECT_EQ(Kills("{e,f}"), 3);
    EXPECT_EQ(Kills("g h"), 4);
}

}  // namespace
}  // namespace Toffola::Server::Testing
