/*
 * Finds the x of each caret position in a one-line text by adding up per-character advances.
 * Advances are cached per UTF-16 unit in a 65536-entry table and per astral code point in a hash.
 * Measure cuts the whole text into blocks with their start x, and ends with a sentinel block at
 * the text's end that holds the total width. Update cuts again only the blocks an edit touches and
 * shifts the ones after it. XOf and PositionAt binary-search the blocks and then walk one block's
 * characters, so both need the text exactly as last measured or updated.
 */
#include "ui/window/line_metrics.h"

#include <QFontMetricsF>
#include <algorithm>

#include "ui/window/displayed_text.h"

namespace calc87 {

namespace {

// Marks an entry of advances_ that has not been measured yet, so each code unit is measured with
// QFontMetricsF once, on first use.
constexpr float kUnmeasured = -1;

}  // namespace

// One entry per UTF-16 code unit, so c.unicode() always indexes inside the table; unpaired
// surrogates are looked up here too.
LineMetrics::LineMetrics(const QFont& font) : font_(font), advances_(0x10000, kUnmeasured) {}

qreal LineMetrics::Advance(QStringView text, qsizetype i, qsizetype* units) const {
    const QChar c = text[i];
    // A high surrogate counts as a pair only when a low one follows; it is measured as a two-unit
    // string and cached by code point. A lone high surrogate at the text's end takes the one-unit
    // path.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        const auto found = astral_advances_.constFind(code);
        if (found != astral_advances_.cend()) return *found;
        const float advance =
            float(QFontMetricsF(font_).horizontalAdvance(text.sliced(i, 2).toString()));
        astral_advances_.insert(code, advance);
        return advance;
    }
    *units = 1;
    float& advance = advances_[c.unicode()];
    if (advance == kUnmeasured)
        advance = float(QFontMetricsF(font_).horizontalAdvance(Displayed(c)));
    return advance;
}

qreal LineMetrics::Cut(QStringView text, qsizetype from, qsizetype to, qreal x,
                       std::vector<Block>& into) const {
    qsizetype i = from;
    while (i < to) {
        // Each block records the unit it starts at and the sum of all advances before it.
        into.push_back({i, x});
        const qsizetype end = std::min(i + kBlock, to);
        // Goes past the block's nominal end while the next unit is a low surrogate, so no block
        // starts on one.
        while (i < end || (i < to && text[i].isLowSurrogate())) {
            qsizetype units = 1;
            x += Advance(text, i, &units);
            i += units;
        }
    }
    return x;
}

void LineMetrics::Measure(QStringView text) {
    std::vector<Block> blocks;
    // One block per kBlock units, plus one for a partial block and one for the sentinel: 5000
    // units reserve 4, filled as blocks at 0, 2048 and 4096, then the sentinel at 5000.
    blocks.reserve(std::size_t(text.size() / kBlock + 2));
    const qreal width = Cut(text, 0, text.size(), 0, blocks);
    // The sentinel lets Width() read the total and gives BlockOf and Update an upper bound.
    blocks.push_back({text.size(), width});
    blocks_ = std::move(blocks);
}

std::size_t LineMetrics::BlockOf(qsizetype position) const {
    // Searches every block but the sentinel for the last one starting at or before the position,
    // so the text's end maps to the last real block. An empty text has only the sentinel, and the
    // result is 0.
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end() - 1, position,
                                        [](qsizetype p, const Block& b) { return p < b.start; });
    return after == blocks_.begin() ? 0 : std::size_t(after - blocks_.begin() - 1);
}

void LineMetrics::Update(QStringView text, qsizetype from, qsizetype removed, qsizetype inserted) {
    // Fewer than two blocks means the text was empty or never measured, so there is nothing to
    // patch.
    if (blocks_.size() < 2) {
        Measure(text);
        return;
    }
    // The blocks the edit touches, [first, last), in the text before it.
    const std::size_t first = BlockOf(from);
    // Worked example, with blocks at 0, 2048, 4096 and the sentinel at 5000, when 10 units at 3000
    // become 4: first = 1, last = BlockOf(3010) + 1 = 2, and delta = -6. The region [2048, 4090)
    // is cut again from block 1's x, and blocks 2 and 3 move by -6 units and by the change in x.
    std::size_t last = BlockOf(from + removed) + 1;
    last = std::min(last, blocks_.size() - 1);
    const qsizetype delta = inserted - removed;
    const qsizetype region_start = blocks_[first].start;
    const qsizetype region_end = blocks_[last].start + delta;
    std::vector<Block> region;
    const qreal region_end_x = Cut(text, region_start, region_end, blocks_[first].x, region);
    // Characters only add up, so every block after the region moves by the same difference in x.
    const qreal shift = region_end_x - blocks_[last].x;
    for (std::size_t b = last; b < blocks_.size(); ++b) {
        blocks_[b].start += delta;
        blocks_[b].x += shift;
    }
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(first), blocks_.begin() + std::ptrdiff_t(last));
    // The old blocks [first, last) give way to the newly cut ones; the shifted blocks from last on
    // stay.
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(first), region.begin(), region.end());
}

qreal LineMetrics::XOf(QStringView text, qsizetype position) const {
    // Starts at the x of the position's block and adds only that block's advances, at most about
    // kBlock of them.
    position = std::clamp<qsizetype>(position, 0, text.size());
    const Block& block = blocks_[BlockOf(position)];
    qreal x = block.x;
    qsizetype units = 1;
    for (qsizetype i = block.start; i < position; i += units) x += Advance(text, i, &units);
    return x;
}

qsizetype LineMetrics::PositionAt(QStringView text, qreal x) const {
    // An empty or unmeasured text, or a point left of the start, gives 0; a point at or past the
    // width gives the end.
    if (x <= 0 || blocks_.size() < 2) return 0;
    if (x >= Width()) return text.size();
    // The first block has x 0 and x > 0 here, so `after` is never begin(), and the block before it
    // starts at or left of x.
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), x,
                                        [](qreal at, const Block& b) { return at < b.x; });
    const Block& block = *(after - 1);
    qreal left = block.x;
    qsizetype i = block.start;
    qsizetype units = 1;
    for (; i < text.size(); i += units) {
        const qreal advance = Advance(text, i, &units);
        // A point snaps to the nearer side of a character. With left = 100 and an advance of 8, x
        // = 103.9 stops before the character, and x = 104 moves past it.
        if (x < left + advance / 2) break;
        left += advance;
    }
    return i;
}

}  // namespace calc87
