#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <vector>

namespace calc87 {

// A read-only, scrolling view of a message of any length, whose text can be selected and
// copied. QPlainTextEdit lays out only the blocks it shows, but always a whole block, and a
// block of megabytes takes seconds, and a document of millions of blocks (a message of short
// lines) takes as long to fill; so the message is shown in blocks of a few thousand
// characters, broken after a line end or else a space where there is one, with the line ends
// inside a block kept as lines. Copying gives the message back exactly, without those breaks.
class MessageTextView final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MessageTextView(const QString& message, QWidget* parent = nullptr);

    const QString& Message() const { return message_; }

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    qsizetype MessageIndex(int document_position) const;

    QString message_;
    // Where each block of the document starts in the message.
    std::vector<qsizetype> block_starts_;
};

}  // namespace calc87
