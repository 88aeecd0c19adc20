#pragma once

#include <string>

namespace Toffola::Scripts::System {

// One kind of pooled object: its template (resource path), the node that groups its copies,
// how many copies are made at start and whether more may be made on demand.
struct ObjectPoolItem {
    std::string objectToPool;
    std::string poolName;
    int amountToPool = 0;
    bool shouldExpand = false;
    bool inEditor = false;  // kept from the record; play ignores it
};

}  // namespace Toffola::Scripts::System
