/*
 * Converts between a UTC count of seconds and fixed-width text through the std::chrono calendar
 * types. Format splits a time into its day and the clock within that day; Parse tests the layout,
 * the digits and the ranges in that order, then adds the parts up again.
 */
#include "protocol/ServerTimeText.h"

#include <cstdio>

#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {

using namespace std::chrono;

std::string ServerTimeText::Format(TimePoint time) {
    // floor rounds towards the earlier day, so times before 1970 also leave a clock that is not
    // negative: -1 s becomes 1969-12-31 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return buffer;
}

std::optional<ServerTimeText::TimePoint> ServerTimeText::Parse(std::string_view text) {
    // Positions of the separators in "YYYY-MM-DD HH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The digit test is needed because TryParseInt accepts a sign: "+1" would otherwise pass as a
    // two-character number.
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        for (std::size_t i = at; i < at + length; ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
        return kt_DataBaseUtils::TryParseInt(text.substr(at, length));
    };
    const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const auto h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const year_month_day date{year{*y}, month{unsigned(*mo)}, day{unsigned(*d)}};
    // ok() knows the month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. A leap
    // second written as 60 is refused.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
}

}  // namespace Toffola::Protocol
