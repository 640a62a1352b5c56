#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "ui/window/displayed_text.h"

namespace calc87 {


// Where each caret position of a one-line text lies, for texts of any length, without laying
// the whole text out. The text is measured in blocks of kBlock characters whose running sums of
// advance widths are kept: a block of characters that need no shaping adds up per-character
// advances, any other block is laid out by itself. So a position's x, or the position at an x,
// costs a binary search and one block. Blocks follow each other from left to right: a block's
// right-to-left run keeps its order within the block only.
class LineMetrics {
public:
    static constexpr qsizetype kBlock = 2048;

    explicit LineMetrics(const QFont& font);

    // Measures `text` again from `from` on; what comes before is as it was. The other calls
    // take the text last measured.
    void Measure(QStringView text, qsizetype from = 0);
    void Forget();

    qreal Width() const { return blocks_.empty() ? 0 : blocks_.back().end; }
    qreal XOf(QStringView text, qsizetype position) const;
    // The caret position nearest to `x`.
    qsizetype PositionAt(QStringView text, qreal x) const;

private:
    struct Block {
        // The running sum of widths up to the block's end.
        qreal end;
        bool shaped;
    };

    qreal Advance(QChar c) const;
    bool NeedsShaping(QStringView block) const;
    qreal BlockStart(std::size_t block) const { return block == 0 ? 0 : blocks_[block - 1].end; }
    static QStringView BlockText(QStringView text, std::size_t block);
    QTextLine ShapedBlock(QStringView text, std::size_t block) const;

    QFont font_;
    std::vector<Block> blocks_;
    mutable std::vector<float> advances_;
    // The last shaped block laid out, for positions within it.
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable std::size_t layout_block_ = 0;
};

}  // namespace calc87
