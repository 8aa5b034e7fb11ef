#pragma once
// SerializableDictionary<K, V>: a key-to-value table authored in content files, kept in the order
// its entries were written. Content writes it as a record with one list of key/value records:
//
//   "cameras": {"entries": [{"key": "1", "value": 31}, {"key": "2", "value": 32}]}
//
// Keys, values and lookups all follow that order. A key written twice is kept as written (the
// loader cannot refuse it); lookups find its first entry, and FirstRepeatedKey lets the owner
// report the mistake naming the key.

#include "engine/content/FieldTable.h"

#include <span>
#include <vector>

namespace engine {

template <class K, class V>
class SerializableDictionary {
public:
    struct Entry {
        K key{};
        V value{};
        static const FieldTable& Fields() {
            using F = FieldsOf<Entry>;
            static const FieldTable table = F::Table({
                F::template Member<&Entry::key>("key"),
                F::template Member<&Entry::value>("value"),
            });
            return table;
        }
    };

    /// Entries in authored order.
    std::span<const Entry> entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// The value of the first entry with `key`, or null.
    const V* TryGetValue(const K& key) const {
        for (const Entry& e : entries_)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return TryGetValue(key) != nullptr; }
    /// Appends an entry; refused (false) when the key is already there.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries_.push_back({key, std::move(value)});
        return true;
    }
    /// The index of the first entry whose key an earlier entry already has, or -1.
    int FirstRepeatedKey() const {
        for (size_t i = 1; i < entries_.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (entries_[j].key == entries_[i].key) return int(i);
        return -1;
    }

    static const FieldTable& Fields() {
        using F = FieldsOf<SerializableDictionary>;
        static const FieldTable table = F::Table({F::template Member<&SerializableDictionary::entries_>("entries")});
        return table;
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
