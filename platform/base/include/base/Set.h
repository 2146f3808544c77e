#pragma once
// Sets over an enumeration, as the class library's set types are used: a set of node states, of
// tree options, of shift keys. The members are the enumeration's values from 0 to Max, at most
// 256 of them, and the set stores one bit per member.

#include <base/Exceptions.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

// A set of the values 0 to Max of the enumeration E, one bit per member.
template <typename E, E Max>
requires std::is_enum_v<E>
class TSet {
    static constexpr std::size_t Ordinal(E e) {
        return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(e));
    }

public:
    // The number of values the set can hold.
    static constexpr std::size_t MemberCount = Ordinal(Max) + 1;
    static_assert(static_cast<std::underlying_type_t<E>>(Max) >= 0, "a set's members start at 0");
    static_assert(MemberCount <= 256, "a set has at most 256 members");

    // Walks the members that are in the set, in value order.
    class Iterator {
    public:
        // The type of a member.
        using value_type = E;
        // The distance between two iterators.
        using difference_type = std::ptrdiff_t;
        // A forward iterator.
        using iterator_category = std::forward_iterator_tag;

        constexpr Iterator() = default;
        // The member at the iterator.
        constexpr E operator*() const { return static_cast<E>(FIndex); }
        // Moves to the next member.
        constexpr Iterator& operator++() {
            FIndex = FSet->NextFrom(FIndex + 1);
            return *this;
        }
        // Moves to the next member and returns the iterator as it was.
        constexpr Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Whether two iterators stand at the same member.
        friend constexpr bool operator==(const Iterator& a, const Iterator& b) {
            return a.FIndex == b.FIndex;
        }

    private:
        friend class TSet;
        constexpr Iterator(const TSet* set, std::size_t index) : FSet(set), FIndex(index) {}
        const TSet* FSet = nullptr;
        std::size_t FIndex = MemberCount;
    };

    constexpr TSet() = default;
    // A set of the listed members.
    constexpr TSet(std::initializer_list<E> members) {
        for (E e : members)
            Include(e);
    }

    // Builds a set from the low bits of a mask, for sets of at most 64 members that a file or a
    // window message stores as an integer. Bits beyond the last member are dropped.
    static constexpr TSet FromMask(std::uint64_t mask) requires(MemberCount <= 64) {
        TSet s;
        s.FWords[0] = mask & LastWordMask();
        return s;
    }
    // The set as a mask of bits, member 0 in bit 0.
    constexpr std::uint64_t Mask() const requires(MemberCount <= 64) { return FWords[0]; }

    // A value beyond Max is not a member of this set type; adding or removing one is a
    // programming error that would otherwise go unnoticed.
    constexpr TSet& Include(E e) {
        const std::size_t i = Checked(e);
        FWords[i / 64] |= Bit(i);
        return *this;
    }
    // Removes a member; raises ERangeError for a value beyond Max.
    constexpr TSet& Exclude(E e) {
        const std::size_t i = Checked(e);
        FWords[i / 64] &= ~Bit(i);
        return *this;
    }
    // Whether a value is a member.
    constexpr bool Contains(E e) const {
        const std::size_t i = Ordinal(e);
        return i < MemberCount && (FWords[i / 64] & Bit(i)) != 0;
    }
    // Whether the set has no members.
    constexpr bool empty() const {
        for (std::uint64_t w : FWords)
            if (w != 0)
                return false;
        return true;
    }
    // The number of members.
    constexpr std::size_t size() const {
        std::size_t n = 0;
        for (std::uint64_t w : FWords)
            n += static_cast<std::size_t>(std::popcount(w));
        return n;
    }

    // The first member, for range loops.
    constexpr Iterator begin() const { return Iterator(this, NextFrom(0)); }
    // Past the last member, for range loops.
    constexpr Iterator end() const { return Iterator(this, MemberCount); }

    // The union.
    friend constexpr TSet operator+(TSet a, const TSet& b) {
        for (std::size_t w = 0; w < WordCount; ++w)
            a.FWords[w] |= b.FWords[w];
        return a;
    }
    // The members of a that are not in b.
    friend constexpr TSet operator-(TSet a, const TSet& b) {
        for (std::size_t w = 0; w < WordCount; ++w)
            a.FWords[w] &= ~b.FWords[w];
        return a;
    }
    // The intersection.
    friend constexpr TSet operator*(TSet a, const TSet& b) {
        for (std::size_t w = 0; w < WordCount; ++w)
            a.FWords[w] &= b.FWords[w];
        return a;
    }
    // Adds the members of b.
    constexpr TSet& operator+=(const TSet& b) { return *this = *this + b; }
    // Removes the members of b.
    constexpr TSet& operator-=(const TSet& b) { return *this = *this - b; }
    // Keeps only the members that are also in b.
    constexpr TSet& operator*=(const TSet& b) { return *this = *this * b; }
    // Whether two sets have the same members.
    friend constexpr bool operator==(const TSet&, const TSet&) = default;
    // True when every member of a is also in b.
    friend constexpr bool operator<=(const TSet& a, const TSet& b) { return (a - b).empty(); }
    // True when every member of b is also in a.
    friend constexpr bool operator>=(const TSet& a, const TSet& b) { return b <= a; }

private:
    static constexpr std::size_t WordCount = (MemberCount + 63) / 64;

    static constexpr std::uint64_t Bit(std::size_t i) { return std::uint64_t{1} << (i % 64); }
    static constexpr std::uint64_t LastWordMask() {
        return MemberCount % 64 == 0 ? ~std::uint64_t{0}
                                     : (std::uint64_t{1} << (MemberCount % 64)) - 1;
    }
    static constexpr std::size_t Checked(E e) {
        const std::size_t i = Ordinal(e);
        if (i >= MemberCount)
            throw ERangeError("Set member out of range");
        return i;
    }
    // The first member at or after index i, or MemberCount when there is none.
    constexpr std::size_t NextFrom(std::size_t i) const {
        while (i < MemberCount) {
            const std::uint64_t rest = FWords[i / 64] >> (i % 64);
            if (rest != 0)
                return i + static_cast<std::size_t>(std::countr_zero(rest));
            i = (i / 64 + 1) * 64;
        }
        return MemberCount;
    }

    std::array<std::uint64_t, WordCount> FWords{};
};
