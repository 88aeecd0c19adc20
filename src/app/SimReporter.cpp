#include "app/SimReporter.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace Toffola::App {

void SimReporter::Write(const std::string& event, const Fields& fields) {
    Fields line;
    auto* engine = Platform::Engine::Current();
    line["t"] = Seconds(engine ? engine->time().time : 0.0);
    line["event"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    // Invalid UTF-8 in a logged text is replaced rather than thrown on.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

double SimReporter::Seconds(double t) {
    return std::round(t * 1000.0) / 1000.0;
}

}  // namespace Toffola::App
