#include "ui/window/line_metrics.h"

#include <QFontMetricsF>
#include <algorithm>
#include <limits>

namespace calc87 {

namespace {

constexpr float kUnmeasured = -1;

// Characters whose laid-out width is the sum of their advances: Latin, Greek and Cyrillic
// without combining marks or controls.
bool StandsAlone(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x0300 && c != 0xAD) ||
           (c >= 0x0370 && c < 0x0483) || (c >= 0x048A && c < 0x0590);
}

}  // namespace

LineMetrics::LineMetrics(const QFont& font) : font_(font), advances_(0x10000, kUnmeasured) {}

void LineMetrics::Forget() {
    blocks_ = {};
    layout_.reset();
}

QStringView LineMetrics::BlockText(QStringView text, std::size_t block) {
    const qsizetype start = qsizetype(block) * kBlock;
    return text.sliced(start, std::min(kBlock, text.size() - start));
}

qreal LineMetrics::Advance(QChar c) const {
    float& advance = advances_[c.unicode()];
    if (advance == kUnmeasured)
        advance = float(QFontMetricsF(font_).horizontalAdvance(Displayed(c)));
    return advance;
}

bool LineMetrics::NeedsShaping(QStringView block) const {
    return std::any_of(block.begin(), block.end(),
                       [](QChar c) { return !StandsAlone(Displayed(c).unicode()); });
}

void LineMetrics::Measure(QStringView text, qsizetype from) {
    layout_.reset();
    const std::size_t count = std::size_t((text.size() + kBlock - 1) / kBlock);
    const std::size_t first = std::min(std::size_t(std::max<qsizetype>(from, 0) / kBlock),
                                       std::min(blocks_.size(), count));
    blocks_.resize(count);
    for (std::size_t block = first; block < count; ++block) {
        const QStringView chars = BlockText(text, block);
        qreal width = 0;
        const bool shaped = NeedsShaping(chars);
        if (shaped) {
            width = ShapedBlock(text, block).naturalTextWidth();
        } else {
            for (const QChar c : chars) width += Advance(c);
        }
        blocks_[block] = {BlockStart(block) + width, shaped};
    }
}

QTextLine LineMetrics::ShapedBlock(QStringView text, std::size_t block) const {
    if (!layout_ || layout_block_ != block) {
        layout_ = std::make_unique<QTextLayout>(Displayed(BlockText(text, block)), font_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout_->setTextOption(option);
        layout_->beginLayout();
        layout_->createLine();
        layout_->endLayout();
        layout_block_ = block;
    }
    return layout_->lineAt(0);
}

qreal LineMetrics::XOf(QStringView text, qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (blocks_.empty()) return 0;
    const std::size_t block = std::min(std::size_t(position / kBlock), blocks_.size() - 1);
    const qsizetype within = position - qsizetype(block) * kBlock;
    if (blocks_[block].shaped)
        return BlockStart(block) + ShapedBlock(text, block).cursorToX(int(within));
    qreal x = BlockStart(block);
    for (const QChar c : BlockText(text, block).first(within)) x += Advance(c);
    return x;
}

qsizetype LineMetrics::PositionAt(QStringView text, qreal x) const {
    if (blocks_.empty() || x <= 0) return 0;
    if (x >= Width()) return text.size();
    const auto found = std::upper_bound(blocks_.begin(), blocks_.end(), x,
                                        [](qreal at, const Block& b) { return at < b.end; });
    const std::size_t block = std::size_t(found - blocks_.begin());
    const qsizetype start = qsizetype(block) * kBlock;
    const qreal local = x - BlockStart(block);
    if (found->shaped)
        return start + ShapedBlock(text, block).xToCursor(local, QTextLine::CursorBetweenCharacters);
    qreal left = 0;
    qsizetype i = 0;
    for (const QChar c : BlockText(text, block)) {
        const qreal advance = Advance(c);
        if (local < left + advance / 2) break;
        left += advance;
        ++i;
    }
    return start + i;
}

}  // namespace calc87
