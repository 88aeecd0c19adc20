#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <list>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Toffola::Server {

// Name-value pairs of one request (form fields, query parameters, headers) kept as views in name
// order with one value per name, the last one sent: what a std::map<std::string, std::string>
// filled in order holds, without an allocation per field. The bytes stay where the request's
// parser left them, or in buffers the list owns (decoded text), all taken from the list's
// memory resource (the connection's arena in the front). Moving keeps the views only between
// lists of one memory resource.
class FieldList {
  public:
    using Field = std::pair<std::string_view, std::string_view>;

    explicit FieldList(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : fields_(memory), buffers_(memory) {}
    // Copies of the given texts (later repeats of a name replace earlier ones).
    FieldList(std::initializer_list<std::pair<std::string, std::string>> fields);
    FieldList(FieldList&&) = default;
    FieldList& operator=(FieldList&&) = default;

    // Adds a field whose bytes outlive the list (or are in one of its buffers); call Settle once
    // every field is in.
    void Add(std::string_view name, std::string_view value) {
        fields_.push_back({name, value, fields_.size()});
    }
    // Sorts by name and keeps only the last field of each name.
    void Settle();
    // A buffer of `size` bytes owned by the list, for decoded text; it never moves.
    char* Buffer(std::size_t size);
    // A copy of `text` in a buffer of the list.
    std::string_view Keep(std::string_view text);

    // The value of `name`, or none.
    const std::string_view* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    class Iterator;
    Iterator begin() const;
    Iterator end() const;

  private:
    struct Entry {
        std::string_view name, value;
        std::size_t order;
    };
    std::pmr::vector<Entry> fields_;
    std::pmr::list<std::pmr::string> buffers_;

  public:
    // Walks the fields as (name, value) pairs in name order.
    class Iterator {
      public:
        using value_type = Field;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(const Entry* at) : at_(at) {}
        Field operator*() const { return {at_->name, at_->value}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        const Entry* at_ = nullptr;
    };
};

inline FieldList::FieldList(std::initializer_list<std::pair<std::string, std::string>> fields)
    : FieldList() {
    for (const auto& [name, value] : fields)
        Add(Keep(name), Keep(value));
    Settle();
}

inline void FieldList::Settle() {
    // std::sort allocates nothing; the order sent breaks ties, so the last one ends each run.
    std::sort(fields_.begin(), fields_.end(), [](const Entry& a, const Entry& b) {
        return a.name != b.name ? a.name < b.name : a.order < b.order;
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i + 1 < fields_.size() && fields_[i + 1].name == fields_[i].name) continue;
        fields_[kept++] = fields_[i];
    }
    fields_.resize(kept);
}

inline char* FieldList::Buffer(std::size_t size) {
    return buffers_.emplace_back(size, '\0').data();
}

inline std::string_view FieldList::Keep(std::string_view text) {
    char* at = Buffer(text.size());
    std::copy(text.begin(), text.end(), at);
    return {at, text.size()};
}

inline const std::string_view* FieldList::Find(std::string_view name) const {
    const auto found =
        std::lower_bound(fields_.begin(), fields_.end(), name,
                         [](const Entry& e, std::string_view n) { return e.name < n; });
    return found != fields_.end() && found->name == name ? &found->value : nullptr;
}

inline FieldList::Iterator FieldList::begin() const {
    return Iterator(fields_.data());
}
inline FieldList::Iterator FieldList::end() const {
    return Iterator(fields_.data() + fields_.size());
}

}  // namespace Toffola::Server
