/*
 * Runs SQL on PostgreSQL through libpqxx behind the ISqlConnection interface. Connect opens a
 * session, and Execute sends a statement inside the transaction that BeginWrite left in work_, or
 * on its own when there is none. Results are copied out as text rows, and pqxx failures leave as
 * std::runtime_error.
 */
#include "server/storage/PostgresDatabase.h"

#include <pqxx/pqxx>

#include <memory>
#include <stdexcept>

namespace Toffola::Server {

namespace {

class PostgresConnection : public ISqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) : connection_(url) {}

    SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& value : params)
            texts.push_back(std::holds_alternative<long long>(value)
                                ? std::to_string(std::get<long long>(value))
                                : std::get<std::string>(value));
        const std::string query(sql);
        try {
            if (work_)
                return Collect(
                    work_->exec_params(query, pqxx::prepare::make_dynamic_params(texts)));
            // With no open transaction the statement takes effect by itself. The object lives only
            // for this call, because pqxx allows one transaction object at a time on a connection.
            pqxx::nontransaction single(connection_);
            return Collect(single.exec_params(query, pqxx::prepare::make_dynamic_params(texts)));
        } catch (const pqxx::failure& error) {
            throw std::runtime_error(std::string("postgresql: ") + error.what());
        }
    }

    void BeginWrite() override { work_ = std::make_unique<pqxx::work>(connection_); }
    void Commit() override {
        // Moving work_ out first leaves it null even if commit throws, so a Rollback after a
        // failed Commit finds nothing to abort.
        auto work = std::move(work_);
        if (work) work->commit();
    }
    void Rollback() override {
        auto work = std::move(work_);
        if (work) work->abort();
    }
    bool FailureSpoilsTransaction() const override { return true; }

  private:
    static SqlResult Collect(const pqxx::result& rows) {
        SqlResult result;
        result.affected = static_cast<long long>(rows.affected_rows());
        result.rows.reserve(rows.size());
        for (const auto& row : rows) {
            auto& out = result.rows.emplace_back();
            out.reserve(row.size());
            for (const auto& field : row)
                out.emplace_back(field.is_null() ? "" : field.c_str());
        }
        return result;
    }

    // Declared before work_, so it is destroyed after it: an open transaction must end while its
    // connection still exists.
    pqxx::connection connection_;
    std::unique_ptr<pqxx::work> work_;
};

}  // namespace

PostgresDatabase::PostgresDatabase(std::string url) : url_(std::move(url)) {}

std::unique_ptr<ISqlConnection> PostgresDatabase::Connect() {
    try {
        return std::make_unique<PostgresConnection>(url_);
    } catch (const std::exception& error) {
        // libpq's message names host, port and user, never the password; the URL is not repeated.
        throw std::runtime_error(std::string("cannot connect to PostgreSQL: ") + error.what());
    }
}

}  // namespace Toffola::Server
