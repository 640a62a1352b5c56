#pragma once

#include <QAccessibleWidget>

namespace calc87 {

class EntryField;

// The entry field as Qt's own line edit presents it (editable text, its text, caret,
// selection and editing), whichever of its texts it holds, but with one attribute run over the
// whole text, and an edit is one step that can be undone. Qt 6.4 reports an empty run at every
// offset, and Orca builds the line it speaks from the runs, which dropped the last character
// ("12345" was read as "1234").
class EntryFieldAccessible final : public QAccessibleWidget,
                                   public QAccessibleTextInterface,
                                   public QAccessibleEditableTextInterface {
public:
    explicit EntryFieldAccessible(EntryField* field);

    // For the factory that hands out the window's interfaces.
    static QAccessibleInterface* For(const QString& class_name, QObject* object);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    enum class Side { kBefore, kAt, kAfter };

    EntryField* Field() const;
    // Characters, words and sentences of a long text are looked for around the offset only.
    QString Search(Side side, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                   int* endOffset) const;
    int OffsetOrCaret(int offset) const;
};

}  // namespace calc87
