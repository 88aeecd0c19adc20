#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Toffola::Scripts::Core {

// Name table of a stored enumeration whose values are 0 ... N - 1 in declaration order.
// Level records store an enumeration either by name or by its number; both are read here.
template <typename E, std::size_t N>
struct EnumNames {
    std::array<std::string_view, N> names;

    std::string_view Name(E value) const {
        auto i = static_cast<std::size_t>(value);
        return i < N ? names[i] : std::string_view{};
    }

    std::optional<E> Parse(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == name) return static_cast<E>(i);
        }
        return std::nullopt;
    }

    // A JSON value holding either the name or the stored number.
    std::optional<E> FromJson(const nlohmann::json& value) const {
        if (value.is_string()) return Parse(value.get_ref<const std::string&>());
        if (value.is_number_integer()) {
            auto n = value.get<long long>();
            if (n >= 0 && n < static_cast<long long>(N)) return static_cast<E>(n);
        }
        return std::nullopt;
    }
};

}  // namespace Toffola::Scripts::Core
