#include "ui/boxes/message_text_view.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace calc87 {

namespace {

// A block this long lays out in about a millisecond; a view shows one or two of them.
constexpr qsizetype kBlockChars = 4096;
// How far back from a block's end a space is looked for, to break there.
constexpr qsizetype kSpaceSearch = 1024;

// The characters a QTextDocument takes as the end of a paragraph.
bool EndsParagraph(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}

}  // namespace

MessageTextView::MessageTextView(const QString& message, QWidget* parent)
    : QPlainTextEdit(parent), message_(message) {
    // Filled before the view has it, so that no one-off insertion of the whole text is
    // reported (to a screen reader, say) and no undo step is kept.
    auto* document = new QTextDocument(this);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // Each block is a slice of the message, separated from the next by one block break: a
    // paragraph end of the message, or a break of its own that the message does not have.
    // Paragraph ends inside a block become line separators, so that a message of many short
    // lines makes few blocks, each taking its characters one for one. Block by block, so that
    // the whole text is copied once, into the document.
    QString slice;
    const auto append = [&](qsizetype from, qsizetype to) {
        slice = QStringView(message).sliced(from, to - from).toString();
        for (QChar& c : slice)
            if (EndsParagraph(c)) c = QChar::LineSeparator;
        cursor.insertText(slice);
    };
    const qsizetype size = message.size();
    qsizetype start = 0;
    block_starts_.push_back(0);
    while (size - start > kBlockChars) {
        const qsizetype limit = start + kBlockChars;
        qsizetype end = limit;
        while (end > start && !EndsParagraph(message[end - 1])) --end;
        qsizetype next = end;
        if (end > start) {
            --end;  // the paragraph end is the break
        } else {
            end = next = limit;
            for (qsizetype i = limit; i > limit - kSpaceSearch; --i)
                if (message[i - 1].isSpace()) {
                    end = next = i;
                    break;
                }
            if (message[next - 1].isHighSurrogate()) end = --next;
        }
        append(start, end);
        cursor.insertBlock();
        block_starts_.push_back(next);
        start = next;
    }
    append(start, size);
    cursor.endEditBlock();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    setDocument(document);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

qsizetype MessageTextView::MessageIndex(int document_position) const {
    const QTextBlock block = document()->findBlock(document_position);
    return block_starts_[std::size_t(block.blockNumber())] + (document_position - block.position());
}

QMimeData* MessageTextView::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const qsizetype from = MessageIndex(cursor.selectionStart());
    auto* data = new QMimeData;
    data->setText(message_.sliced(from, MessageIndex(cursor.selectionEnd()) - from));
    return data;
}

}  // namespace calc87
