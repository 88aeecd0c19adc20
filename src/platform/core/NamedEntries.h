#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Toffola::Platform {

// Small name-keyed lists kept in insertion order (the order is part of their meaning: scene
// build indices, registration order).
template <class T>
using NamedEntries = std::vector<std::pair<std::string, T>>;

// Replaces the value under `name`, or appends it.
template <class T>
void SetNamed(NamedEntries<T>& entries, const std::string& name, T value) {
    for (auto& [n, v] : entries) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    entries.emplace_back(name, std::move(value));
}

// Null when no entry has that name.
template <class T>
const T* FindNamed(const NamedEntries<T>& entries, const std::string& name) {
    for (const auto& [n, v] : entries)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace Toffola::Platform
