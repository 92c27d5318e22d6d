#pragma once

#include <QString>
#include <vector>

// The texts of a grid's cells. Each cell holds the number of an entry in a
// table of texts, and each entry counts the cells that hold it. Filling many
// cells with texts the caller shares once (a column drawn from a list of a
// thousand words) stores numbers only: no text is copied or reference-counted
// per cell, and emptying the cells again touches the small table, not texts
// scattered over memory.
class GridCells {
public:
    // 0 is the empty text.
    using TextId = quint32;

    qsizetype size() const { return qsizetype(m_ids.size()); }
    // Cells added at the end are empty; cells cut off let go of their texts.
    // Texts shared for bulk writes stay until released.
    void resize(qsizetype count);

    const QString& at(qsizetype i) const { return m_texts[m_ids[std::size_t(i)]]; }
    TextId idAt(qsizetype i) const { return m_ids[std::size_t(i)]; }
    void set(qsizetype i, const QString& text) { put(i, intern(text)); }
    void set(qsizetype i, QString&& text) { put(i, intern(std::move(text))); }
    void clear(qsizetype i) { put(i, 0); }
    // Cell `to` takes the text of cell `from`, which is left empty.
    void move(qsizetype from, qsizetype to);
    void swap(qsizetype a, qsizetype b) { std::swap(m_ids[std::size_t(a)], m_ids[std::size_t(b)]); }
    // The cells [first, last) turn round so that `middle` comes first.
    void rotate(qsizetype first, qsizetype middle, qsizetype last);
    // The `count` cells from `at` on move `count` places to the end of the
    // store (the last `count` fall off); [at, at + count) is emptied.
    void shiftTowardsEnd(qsizetype at, qsizetype count);
    // The cells after [at, at + count) move onto it (those there fall off);
    // the last `count` cells are emptied.
    void shiftTowardsStart(qsizetype at, qsizetype count);
    // Rows of `oldCols` cells become rows of `newCols`: each row keeps its
    // first cells, widened rows get empty ones.
    void reshape(qsizetype rows, qsizetype oldCols, qsizetype newCols);

    // A text kept for bulk writes; the caller holds one count on it until
    // releaseText. Writing it with setShared copies nothing.
    TextId shareText(const QString& text) { return intern(text); }
    TextId shareText(QString&& text) { return intern(std::move(text)); }
    void releaseText(TextId id) { release(id); }
    void setShared(qsizetype i, TextId id)
    {
        hold(id);
        put(i, id);
    }

    // How many texts are held (entries in use), for tests.
    qsizetype textCount() const { return qsizetype(m_texts.size() - 1 - m_free.size()); }

private:
    // An entry holding `text` with one count: the last entry made when the
    // text is the same (the common case of one text written to many cells),
    // or a recent entry sharing its data, else a free or new one.
    template <typename Text> TextId intern(Text&& text);
    void hold(TextId id)
    {
        if (id)
            ++m_counts[id];
    }
    void release(TextId id);
    // Cell `i` takes `id`, whose count the caller has already taken.
    void put(qsizetype i, TextId id)
    {
        TextId& cell = m_ids[std::size_t(i)];
        const TextId old = cell;
        cell = id;
        release(old);
    }

    std::vector<TextId> m_ids;
    std::vector<QString> m_texts { QString() };
    std::vector<quint32> m_counts { 0 };
    std::vector<TextId> m_free;
    TextId m_last = 0;
    // Recently stored texts by their shared data: a text whose data a held
    // entry shares is that entry's text (shared data is never changed in
    // place), so a fill that cycles through a list finds its entries again.
    // Two ways per set, so that a few texts cycled in turn never push each
    // other out because their addresses happen to fall on one set.
    struct Recent {
        const void* data = nullptr;
        TextId id = 0;
    };
    static constexpr std::size_t RecentSets = 512;
    static std::size_t recentSet(const void* data);
    std::vector<Recent> m_recent = std::vector<Recent>(2 * RecentSets);
};
