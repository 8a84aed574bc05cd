#pragma once
// Folds characters, integers and texts into a running 64-bit hash
// (h = h * 33 + value, modulo 2^64), for the keys of lookup tables.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Velbrin {

namespace HashDetail {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, unsigned char>;

template <class T>
concept TextType = std::convertible_to<const T&, std::string_view> && !CharacterType<T>;

// A character counts as an unsigned 8-bit value.
template <CharacterType C>
void Fold(uint64_t& h, C c)
{
    h = h * 33u + static_cast<uint8_t>(c);
}

// An integer counts as its value widened with its sign.
template <std::integral I>
    requires(!CharacterType<I>)
void Fold(uint64_t& h, I value)
{
    if constexpr (std::is_signed_v<I>)
        h = h * 33u + static_cast<uint64_t>(static_cast<int64_t>(value));
    else
        h = h * 33u + static_cast<uint64_t>(value);
}

// A text adds its bytes as signed 8-bit values widened with their sign.
inline void Fold(uint64_t& h, std::string_view text)
{
    for (const char c : text)
        h = h * 33u + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
}

template <TextType T>
    requires(!std::same_as<std::decay_t<T>, std::string_view>)
void Fold(uint64_t& h, const T& text)
{
    Fold(h, std::string_view(text));
}

} // namespace HashDetail

template <class... Values>
void HashCombine(uint64_t& h, const Values&... values)
{
    (HashDetail::Fold(h, values), ...);
}

} // namespace Velbrin
