#include "ui/boxes/message_text_view.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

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
    // Every block is separated from the next by one '\n': a paragraph end of the message, or
    // a break of its own that the message does not have.
    QString shown;
    shown.reserve(message.size() + message.size() / (kBlockChars - kSpaceSearch) + 1);
    const qsizetype size = message.size();
    qsizetype start = 0;
    block_starts_.push_back(0);
    for (;;) {
        const qsizetype limit = std::min(size, start + kBlockChars);
        qsizetype end = start;
        while (end < limit && !EndsParagraph(message[end])) ++end;
        if (end == size) {
            shown += QStringView(message).sliced(start, end - start);
            break;
        }
        qsizetype next = end + 1;
        if (!EndsParagraph(message[end])) {
            next = end;
            for (qsizetype i = end; i > end - kSpaceSearch; --i)
                if (message[i - 1].isSpace()) {
                    next = i;
                    break;
                }
            if (message[next - 1].isHighSurrogate()) --next;
            end = next;
        }
        shown += QStringView(message).sliced(start, end - start);
        shown += u'\n';
        block_starts_.push_back(next);
        start = next;
    }

    // Filled before the view has it, so that no one-off insertion of the whole text is
    // reported (to a screen reader, say) and no undo step is kept.
    auto* document = new QTextDocument(this);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font());
    document->setPlainText(shown);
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
