// A key -> value map stored as two parallel arrays: a serializer that knows only plain arrays saves
// _keys/_values, and the live hash map is rebuilt from them after loading. The map is created lazily;
// every read on a never-used map answers "empty" without creating it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/DrawableDictionary.h"

namespace Quillfen {

template <class K, class V, class Hash = std::hash<K>>
class SerializableDictionaryBase : public DrawableDictionary {
public:
    using Map = std::unordered_map<K, V, Hash>;
    using const_iterator = typename Map::const_iterator;

    std::size_t Count() const { return _dict ? _dict->size() : 0; }
    bool IsReadOnly() const { return false; }
    // True once the live map exists.
    bool HasMap() const { return _dict.has_value(); }

    // Throws std::invalid_argument when the key is already present.
    void Add(const K& key, V value) {
        if (!EnsureMap().try_emplace(key, std::move(value)).second)
            throw std::invalid_argument("SerializableDictionary: the key is already present");
    }
    void Add(const std::pair<K, V>& item) { Add(item.first, item.second); }
    // Item get: throws std::out_of_range when the key is absent.
    const V& Get(const K& key) const {
        if (!_dict) throw std::out_of_range("SerializableDictionary: key not found");
        auto it = _dict->find(key);
        if (it == _dict->end()) throw std::out_of_range("SerializableDictionary: key not found");
        return it->second;
    }
    // Item set: adds or replaces.
    void Set(const K& key, V value) { EnsureMap().insert_or_assign(key, std::move(value)); }

    bool ContainsKey(const K& key) const { return _dict && _dict->find(key) != _dict->end(); }
    bool Contains(const std::pair<K, V>& item) const {
        if (!_dict) return false;
        auto it = _dict->find(item.first);
        return it != _dict->end() && it->second == item.second;
    }
    bool Remove(const K& key) { return _dict && _dict->erase(key) > 0; }
    // Removes the pair only when the key holds that very value.
    bool Remove(const std::pair<K, V>& item) {
        if (!Contains(item)) return false;
        _dict->erase(item.first);
        return true;
    }
    // False with value set to the empty value when the key is absent; never creates the map.
    bool TryGetValue(const K& key, V& value) const {
        if (_dict) {
            auto it = _dict->find(key);
            if (it != _dict->end()) {
                value = it->second;
                return true;
            }
        }
        value = V{};
        return false;
    }
    void Clear() {
        if (_dict) _dict->clear();
    }
    // Copies the pairs into array from index on; throws std::out_of_range when they do not fit.
    void CopyTo(std::vector<std::pair<K, V>>& array, std::size_t index) const {
        if (!_dict) return;
        if (index > array.size() || array.size() - index < _dict->size())
            throw std::out_of_range("SerializableDictionary: the array is too small");
        for (const auto& [key, value] : *_dict) array[index++] = {key, value};
    }
    // Keys and values in the map's order (both create the map).
    std::vector<K> Keys() {
        std::vector<K> keys;
        for (const auto& entry : EnsureMap()) keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() {
        std::vector<V> values;
        for (const auto& entry : EnsureMap()) values.push_back(entry.second);
        return values;
    }

    const_iterator begin() const { return _dict ? _dict->cbegin() : Empty().cbegin(); }
    const_iterator end() const { return _dict ? _dict->cend() : Empty().cend(); }

    // Fills the parallel arrays from the map; an absent or empty map gives two absent arrays.
    void OnBeforeSerialize() {
        if (!_dict || _dict->empty()) {
            _keys.reset();
            _values.reset();
            return;
        }
        _keys.emplace();
        _values.emplace();
        _keys->reserve(_dict->size());
        _values->reserve(_dict->size());
        for (const auto& [key, value] : *_dict) {
            _keys->push_back(key);
            _values->push_back(value);
        }
    }
    // Rebuilds the map from the arrays when both are present (a later repeated key wins, a key without
    // a value gets the empty value); the arrays are dropped in every case.
    void OnAfterDeserialize() {
        if (_keys && _values) {
            if (_dict)
                _dict->clear();
            else
                _dict.emplace(_keys->size());
            for (std::size_t i = 0; i < _keys->size(); ++i)
                (*_dict)[(*_keys)[i]] = i < _values->size() ? (*_values)[i] : V{};
        }
        _keys.reset();
        _values.reset();
    }

    // The storage arrays, for the serializer.
    std::optional<std::vector<K>>& keysStorage() { return _keys; }
    std::optional<std::vector<V>>& valuesStorage() { return _values; }
    const std::optional<std::vector<K>>& keysStorage() const { return _keys; }
    const std::optional<std::vector<V>>& valuesStorage() const { return _values; }

private:
    Map& EnsureMap() {
        if (!_dict) _dict.emplace();
        return *_dict;
    }
    static const Map& Empty() {
        static const Map empty;
        return empty;
    }

    std::optional<Map> _dict;
    std::optional<std::vector<K>> _keys;
    std::optional<std::vector<V>> _values;
};

}  // namespace Quillfen
