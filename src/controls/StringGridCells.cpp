#include "controls/StringGridCells.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size()
        && (a.constData() == b.constData()
            || std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0);
}

} // namespace

// Heap addresses share their low bits and step by the allocator's block
// size: mix them so that neighbouring texts spread over the sets.
std::size_t GridCells::recentSet(const void* data)
{
    const quint64 mixed = quint64(quintptr(data)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(mixed >> 40) % RecentSets;
}

template <typename Text> GridCells::TextId GridCells::intern(Text&& text)
{
    if (text.isEmpty())
        return 0;
    if (m_last && sameText(m_texts[m_last], text)) {
        ++m_counts[m_last];
        return m_last;
    }
    // Texts made by QStringLiteral or fromRawData have no shared data and
    // are only found as the last text.
    const void* const shared = const_cast<QString&>(static_cast<const QString&>(text)).data_ptr().d_ptr();
    Recent* set = nullptr;
    if (shared) {
        set = &m_recent[2 * recentSet(shared)];
        for (Recent* way = set; way != set + 2; ++way) {
            const TextId seen = way->id;
            if (way->data == shared && seen && m_counts[seen]
                && const_cast<QString&>(m_texts[seen]).data_ptr().d_ptr() == shared
                && m_texts[seen].constData() == text.constData() && m_texts[seen].size() == text.size()) {
                ++m_counts[seen];
                m_last = seen;
                if (way != set)
                    std::swap(set[0], set[1]); // the way found last is kept longest
                return seen;
            }
        }
    }
    TextId id;
    if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
        m_texts[id] = std::forward<Text>(text);
        m_counts[id] = 1;
    } else {
        // `text` may be an entry of the table itself: the vector copes with
        // an element pushed onto itself.
        id = TextId(m_texts.size());
        m_texts.push_back(std::forward<Text>(text));
        m_counts.push_back(1);
    }
    m_last = id;
    if (set) {
        set[1] = set[0];
        set[0] = { shared, id };
    }
    return id;
}

template GridCells::TextId GridCells::intern<const QString&>(const QString&);
template GridCells::TextId GridCells::intern<QString>(QString&&);

void GridCells::release(TextId id)
{
    if (!id || --m_counts[id] > 0)
        return;
    m_texts[id] = QString();
    m_free.push_back(id);
    if (m_last == id)
        m_last = 0;
}

void GridCells::resize(qsizetype count)
{
    for (std::size_t i = std::size_t(count); i < m_ids.size(); ++i)
        release(m_ids[i]);
    m_ids.resize(std::size_t(count), 0);
    if (m_ids.empty() && textCount() == 0) {
        // Nothing refers to the table any more (no cell, and no text shared
        // for bulk writes): give its memory back.
        m_texts.assign(1, QString());
        m_counts.assign(1, 0);
        m_free.clear();
        m_free.shrink_to_fit();
        m_last = 0;
        std::fill(m_recent.begin(), m_recent.end(), Recent());
    }
}

void GridCells::move(qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    const TextId id = m_ids[std::size_t(from)];
    m_ids[std::size_t(from)] = 0;
    put(to, id);
}

void GridCells::rotate(qsizetype first, qsizetype middle, qsizetype last)
{
    std::rotate(m_ids.begin() + first, m_ids.begin() + middle, m_ids.begin() + last);
}

void GridCells::shiftTowardsEnd(qsizetype at, qsizetype count)
{
    const auto begin = m_ids.begin() + at;
    const auto end = m_ids.end();
    count = std::min(count, qsizetype(end - begin));
    for (auto it = end - count; it != end; ++it)
        release(*it);
    std::move_backward(begin, end - count, end);
    std::fill(begin, begin + count, 0);
}

void GridCells::shiftTowardsStart(qsizetype at, qsizetype count)
{
    const auto begin = m_ids.begin() + at;
    const auto end = m_ids.end();
    count = std::min(count, qsizetype(end - begin));
    for (auto it = begin; it != begin + count; ++it)
        release(*it);
    std::move(begin + count, end, begin);
    std::fill(end - count, end, 0);
}

void GridCells::reshape(qsizetype rows, qsizetype oldCols, qsizetype newCols)
{
    if (oldCols == newCols)
        return;
    std::vector<TextId> ids(std::size_t(rows * newCols), 0);
    const qsizetype keep = std::min(oldCols, newCols);
    for (qsizetype r = 0; r < rows; ++r) {
        const auto from = m_ids.begin() + r * oldCols;
        std::copy(from, from + keep, ids.begin() + r * newCols);
        for (auto it = from + keep; it != from + oldCols; ++it)
            release(*it);
    }
    m_ids = std::move(ids);
}
