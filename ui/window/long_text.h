#pragma once

#include <QString>
#include <algorithm>
#include <vector>

namespace calc87 {

// A text with a caret, a selection and an undo history, kept once. An edit is one record
// whatever its size, holding the parts it removed and inserted as shared strings; typed
// characters, backspaces and deletions in a row join their record, as QLineEdit's do. Setting
// the whole text frees the history it replaces.
class LongText {
public:
    // How an edit joins the record before it.
    enum class Kind { kOther, kTyping, kBackspace, kDelete };

    // What an edit did: at `position`, `removed` gave way to `inserted`.
    struct Change {
        qsizetype position = 0;
        QString removed;
        QString inserted;
    };

    const QString& Text() const { return text_; }
    qsizetype Size() const { return text_.size(); }
    qsizetype Caret() const { return caret_; }
    qsizetype Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    qsizetype SelectionStart() const { return std::min(caret_, anchor_); }
    qsizetype SelectionEnd() const { return std::max(caret_, anchor_); }
    QString SelectedText() const;

    // The caret at the end, nothing selected, no history.
    void SetText(QString text);
    void Clear();
    // Moves the caret; `extend` keeps the anchor where it is. A move ends a run of typing.
    void MoveCaret(qsizetype to, bool extend);
    void Select(qsizetype anchor, qsizetype caret);

    // Replaces [from, to) by `with`; the caret goes after it.
    Change Replace(qsizetype from, qsizetype to, QString with, Kind kind = Kind::kOther);
    // Replaces the selection, or inserts at the caret.
    Change Insert(QString with, Kind kind = Kind::kOther);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < records_.size(); }
    Change Undo();
    Change Redo();
    // How many records the history holds, done and undone.
    std::size_t RecordCount() const { return records_.size(); }

private:
    struct Record {
        Change change;
        Kind kind;
        qsizetype caret_before;
        qsizetype anchor_before;
    };
    bool JoinsLast(const Change& change, Kind kind) const;
    void ReplaceShared(qsizetype from, qsizetype length, const QString& with);

    QString text_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    std::vector<Record> records_;
    std::size_t done_ = 0;
    // Whether the next edit may join the last record.
    bool joinable_ = false;
};

}  // namespace calc87
