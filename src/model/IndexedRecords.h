#pragma once

#include <array>
#include <optional>

/** N records of one kind held in place, record i built from (source, i) in index order.
    Only records whose construction finished are destroyed, in the reverse order. */
template <typename T, size_t N>
class IndexedRecords
{
public:
    static constexpr int size = (int) N;

    template <typename Source>
    explicit IndexedRecords (Source* source)
    {
        for (size_t i = 0; i < N; ++i)
            records[i].emplace (source, (int) i);
    }

    T& operator[] (int index) noexcept { return *records[(size_t) index]; }
    const T& operator[] (int index) const noexcept { return *records[(size_t) index]; }

private:
    std::array<std::optional<T>, N> records;
};
