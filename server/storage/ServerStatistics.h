#pragma once

namespace Toffola::Server {

// Totals for the staff statistics panel.
struct ServerStatistics {
    long long players = 0;
    long long recentPlayers = 0;  // signed in with a password since the given time
    long long banned = 0;
    long long totalPlayTime = 0;
};

}  // namespace Toffola::Server
