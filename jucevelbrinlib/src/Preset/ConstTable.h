#pragma once
// Read-only lookup tables laid out at compile time: a map and a set over sorted
// constant arrays, so that every thread can read them without a lock or a start-up step.
#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Velbrin::JuceVelbrinLib {

// An ordered list of texts (list order is meaningful, lookups are linear).
using StringList = std::span<const std::string_view>;

// True when the list holds the text (exact, case-sensitive comparison).
constexpr bool ListContains(StringList list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// True when the keys ascend strictly (byte order for texts): what the map and the
// set below need; table definitions check it in a static_assert.
template <typename Entry>
constexpr bool IsStrictlySortedByKey(std::span<const Entry> entries)
{
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (!(entries[i - 1].first < entries[i].first))
            return false;
    }
    return true;
}

constexpr bool IsStrictlySorted(StringList values)
{
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (!(values[i - 1] < values[i]))
            return false;
    }
    return true;
}

// A read-only map over a constant array sorted by key; the interface follows
// std::map (find/at/count/contains, iteration in key order) so callers read it the same way.
template <typename Key, typename Value>
class ConstMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using const_iterator = const value_type*;
    using iterator = const_iterator;

    constexpr ConstMap(std::span<const value_type> entries) : mEntries(entries) {}

    constexpr const_iterator begin() const { return mEntries.data(); }
    constexpr const_iterator end() const { return mEntries.data() + mEntries.size(); }
    constexpr std::size_t size() const { return mEntries.size(); }
    constexpr bool empty() const { return mEntries.empty(); }

    // Entry of the key, or end().
    template <typename K>
    constexpr const_iterator find(const K& key) const
    {
        const Key wanted(key);
        const_iterator it = std::lower_bound(begin(), end(), wanted,
                                             [](const value_type& entry, const Key& k) { return entry.first < k; });
        return (it != end() && !(wanted < it->first)) ? it : end();
    }

    template <typename K>
    constexpr bool contains(const K& key) const
    {
        return find(key) != end();
    }

    template <typename K>
    constexpr std::size_t count(const K& key) const
    {
        return contains(key) ? 1 : 0;
    }

    // Checked access: a key without entry raises std::out_of_range.
    template <typename K>
    constexpr const Value& at(const K& key) const
    {
        const_iterator it = find(key);
        if (it == end())
            throw std::out_of_range("ConstMap::at: no entry for the key");
        return it->second;
    }

    // Pointer to the value of the key, or null.
    template <typename K>
    constexpr const Value* FindValue(const K& key) const
    {
        const_iterator it = find(key);
        return it == end() ? nullptr : &it->second;
    }

private:
    std::span<const value_type> mEntries;
};

// A read-only set of texts over a constant array sorted in byte order.
class ConstStringSet {
public:
    using const_iterator = const std::string_view*;
    using iterator = const_iterator;

    constexpr ConstStringSet(StringList values) : mValues(values) {}

    constexpr const_iterator begin() const { return mValues.data(); }
    constexpr const_iterator end() const { return mValues.data() + mValues.size(); }
    constexpr std::size_t size() const { return mValues.size(); }
    constexpr bool empty() const { return mValues.empty(); }
    constexpr bool contains(std::string_view value) const
    {
        return std::binary_search(mValues.begin(), mValues.end(), value);
    }
    constexpr std::size_t count(std::string_view value) const { return contains(value) ? 1 : 0; }

private:
    StringList mValues;
};

} // namespace Velbrin::JuceVelbrinLib
