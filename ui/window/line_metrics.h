#pragma once

#include <QFont>
#include <QHash>
#include <QStringView>
#include <vector>

namespace calc87 {

// Where each caret position of a one-line text lies, for texts of any length, without laying
// the whole text out: the text is cut in blocks of about kBlock characters, each with its
// start's x, as the sum of the characters' advances before it. So a position's x, or the
// position at an x, costs a binary search and one block, and an edit measures only the blocks
// it touches. Kerning, shaping and the order of right-to-left runs are left to the layout of
// the slice in view: here characters only add up.
class LineMetrics {
public:
    static constexpr qsizetype kBlock = 2048;

    explicit LineMetrics(const QFont& font);

    void Measure(QStringView text);
    // After [from, from + removed) of the text last measured became [from, from + inserted)
    // of `text`.
    void Update(QStringView text, qsizetype from, qsizetype removed, qsizetype inserted);

    qreal Width() const { return blocks_.back().x; }
    // Both take the text last measured.
    qreal XOf(QStringView text, qsizetype position) const;
    qsizetype PositionAt(QStringView text, qreal x) const;

private:
    struct Block {
        qsizetype start;
        qreal x;
    };

    // The advance of the character at `i`, and how many code units it takes.
    qreal Advance(QStringView text, qsizetype i, qsizetype* units) const;
    // Blocks for [from, to) of `text`, starting at x; gives the x at `to`.
    qreal Cut(QStringView text, qsizetype from, qsizetype to, qreal x,
              std::vector<Block>& into) const;
    std::size_t BlockOf(qsizetype position) const;

    QFont font_;
    // The last one starts at the text's end, at its width.
    std::vector<Block> blocks_{{0, 0}};
    mutable std::vector<float> advances_;
    mutable QHash<char32_t, float> astral_advances_;
};

}  // namespace calc87
