/*
 * Keeps one text with its caret, anchor and a linear undo history. done_ counts the records that
 * are applied; records past done_ can be redone, and the next new edit drops them. Replace is the
 * only way records are added, and consecutive typing, backspaces or deletions merge into the last
 * record. Undo and Redo swap a record's removed and inserted parts back into the text. SetText and
 * every caret move stop the next edit from merging.
 */
#include "ui/window/long_text.h"

#include <algorithm>
#include <utility>

namespace calc87 {

QString LongText::SelectedText() const {
    return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

void LongText::SetText(QString text) {
    // The history is dropped entirely, so an edit made before SetText cannot be undone after it.
    records_ = {};
    done_ = 0;
    joinable_ = false;
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
}

void LongText::Clear() { SetText(QString()); }

void LongText::MoveCaret(qsizetype to, bool extend) {
    caret_ = std::clamp<qsizetype>(to, 0, text_.size());
    if (!extend) anchor_ = caret_;
    // Any caret move, even to the same place, ends a run of typing, backspaces or deletions.
    joinable_ = false;
}

void LongText::Select(qsizetype anchor, qsizetype caret) {
    // The anchor is clamped here; MoveCaret clamps the caret and keeps this anchor because it
    // extends.
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    MoveCaret(caret, true);
}

bool LongText::JoinsLast(const Change& change, Kind kind) const {
    // Merges only into the newest record, and only when nothing after it was undone, it has the
    // same kind, and that kind is not kOther.
    if (!joinable_ || kind == Kind::kOther || done_ == 0 || done_ != records_.size()) return false;
    const Record& last = records_.back();
    if (last.kind != kind) return false;
    const Change& was = last.change;
    switch (kind) {
        case Kind::kTyping:
            // Typing merges when it lands just after the last insertion: "ab" typed at 5, then "c"
            // at 7.
            return change.removed.isEmpty() &&
                   change.position == was.position + was.inserted.size();
        case Kind::kBackspace:
            // A backspace merges when what it takes ends where the last removal began: removing
            // [6, 7) after a removal that started at 7.
            return change.inserted.isEmpty() && was.inserted.isEmpty() &&
                   change.position + change.removed.size() == was.position;
        case Kind::kDelete:
            // Delete keeps its position as the characters ahead of it are taken.
            return change.inserted.isEmpty() && was.inserted.isEmpty() &&
                   change.position == was.position;
        case Kind::kOther:
            break;
    }
    return false;
}

LongText::Change LongText::Replace(qsizetype from, qsizetype to, QString with, Kind kind) {
    from = std::clamp<qsizetype>(from, 0, text_.size());
    // `to` is clamped to at least `from`, so a reversed range replaces nothing and only inserts.
    to = std::clamp<qsizetype>(to, from, text_.size());
    Change change;
    change.position = from;
    change.inserted = std::move(with);
    if (from == 0 && to == text_.size()) {
        // The whole text: kept by the record as it is, not copied.
        change.removed = std::exchange(text_, change.inserted);
    } else {
        change.removed = text_.mid(from, to - from);
        text_.replace(from, to - from, change.inserted);
    }
    if (JoinsLast(change, kind)) {
        Change& was = records_.back().change;
        if (kind == Kind::kTyping)
            was.inserted += change.inserted;
        else if (kind == Kind::kBackspace) {
            was.removed.prepend(change.removed);
            was.position = change.position;
        } else {
            was.removed += change.removed;
        }
    } else {
        // A new record drops every undone record after done_. It keeps the caret and anchor from
        // before the edit, for Undo to restore.
        records_.resize(done_);
        records_.push_back({change, kind, caret_, anchor_});
        ++done_;
    }
    // Every edit leaves the caret just past what it inserted, with nothing selected.
    caret_ = anchor_ = from + change.inserted.size();
    joinable_ = true;
    return change;
}

// A record's part that is the whole text becomes the text itself, shared.
void LongText::ReplaceShared(qsizetype from, qsizetype length, const QString& with) {
    if (from == 0 && length == text_.size())
        text_ = with;
    else
        text_.replace(from, length, with);
}

LongText::Change LongText::Insert(QString with, Kind kind) {
    return Replace(SelectionStart(), SelectionEnd(), std::move(with), kind);
}

LongText::Change LongText::Undo() {
    if (!CanUndo()) return {};
    // Puts the removed part back where the inserted part lies now. The min keeps the restored
    // caret and anchor inside the restored text.
    const Record& record = records_[--done_];
    const Change& did = record.change;
    ReplaceShared(did.position, did.inserted.size(), did.removed);
    caret_ = std::min(record.caret_before, text_.size());
    anchor_ = std::min(record.anchor_before, text_.size());
    joinable_ = false;
    // Given back reversed, so that the caller's removed and inserted sizes describe what this undo
    // did to the text.
    return {did.position, did.inserted, did.removed};
}

LongText::Change LongText::Redo() {
    if (!CanRedo()) return {};
    // Reapplies the record over the span its removed part covered.
    const Change& did = records_[done_++].change;
    ReplaceShared(did.position, did.removed.size(), did.inserted);
    // As QLineEdit redoes: the caret goes where the next edit found it.
    if (done_ < records_.size()) {
        const Record& next = records_[done_];
        caret_ = next.caret_before;
        anchor_ = next.anchor_before;
        // A Backspace finds it past the character it takes.
        if (next.kind == Kind::kBackspace && caret_ == anchor_) caret_ = anchor_ = caret_ - 1;
    } else {
        // Redoing the last record places the caret after its insertion, as Replace did.
        caret_ = anchor_ = did.position + did.inserted.size();
    }
    joinable_ = false;
    return did;
}

}  // namespace calc87
