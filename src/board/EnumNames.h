#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The parts of a list macro LIST(X) whose entries are X(name, number), in list order: its
// enumerators, its names and its numbers. The list is the one place a stored enumeration is
// written; its enumeration, name table and size all come from it.
#define TOFFOLA_ENUM_VALUE(name, number) name = number,
#define TOFFOLA_ENUM_NAME(name, number) #name,
#define TOFFOLA_ENUM_NUMBER(name, number) number,

namespace Toffola::Scripts::Core {

// Name table of a stored enumeration whose values are 0 ... N - 1 in declaration order.
// Level records store an enumeration either by name or by its number; both are read here.
template <typename E, std::size_t N>
struct EnumNames {
    std::array<std::string_view, N> names;

    static constexpr std::size_t size() { return N; }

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

// The name table of a list: MakeEnumNames<E>({LIST(TOFFOLA_ENUM_NAME)}).
template <typename E, std::size_t N>
constexpr EnumNames<E, N> MakeEnumNames(const char* const (&names)[N]) {
    EnumNames<E, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table.names[i] = names[i];
    return table;
}

// The numbers of a list are 0, 1, 2, ... in order, so that a value indexes its name table:
// static_assert(NumberedInOrder({LIST(TOFFOLA_ENUM_NUMBER)})).
template <std::size_t N>
constexpr bool NumberedInOrder(const int (&numbers)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (numbers[i] != static_cast<int>(i)) return false;
    return true;
}

}  // namespace Toffola::Scripts::Core
