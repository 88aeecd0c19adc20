#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace Toffola::App {

// Writes the simulator's output: one JSON object a line, each starting with the game time `t`
// and the `event` name, the event's own fields after them in the order given.
class SimReporter {
  public:
    using Fields = nlohmann::ordered_json;

    explicit SimReporter(std::ostream& out) : out_(out) {}
    SimReporter(const SimReporter&) = delete;
    SimReporter& operator=(const SimReporter&) = delete;

    // `fields` is an object (or null for none).
    void Write(const std::string& event, const Fields& fields = nullptr);
    // The game time as printed: milliseconds, so equal runs print equal text.
    static double Seconds(double t);

  private:
    std::ostream& out_;
};

}  // namespace Toffola::App
