#include "ui/accessibility/display_announcer.h"

#include <QAccessibleWidget>
#include <utility>

#include "ui/window/entry_field.h"

namespace calc87 {

namespace {

// speech-dispatcher's Russian table puts a space before a comma between digits, and espeak-ng
// then hears no decimal comma: "3,14" is read "три один четыре". A zero-width non-joiner after
// the comma keeps the table's rule from matching, and espeak-ng passes over it: "три и один
// четыре десятых", as for the bare text. Nothing shows the announcement.
QString WithAudibleDecimalCommas(QString text) {
    constexpr QChar kNonJoiner(0x200C);
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        const char16_t next = text[i + 1].unicode();
        if (text[i] == u',' && next >= u'0' && next <= u'9') text.insert(i + 1, kNonJoiner);
    }
    return text;
}

QString Spoken(const QString& text, const QString& empty) {
    // A display that a key has emptied.
    if (text.isEmpty()) return empty;
    qsizetype length = DisplayAnnouncer::kSpokenLength;
    if (text.size() <= length) return WithAudibleDecimalCommas(text);
    // Not between the halves of a surrogate pair.
    if (text[length - 1].isHighSurrogate()) --length;
    return WithAudibleDecimalCommas(text.left(length)) + QStringLiteral("…");
}

// Its name is the announcement itself, read when the object is shown; the widget's accessible
// name is never set, since Qt 6.4 reports a name change in a form Orca 43 rejects.
class NotificationAccessible final : public QAccessibleWidget {
public:
    explicit NotificationAccessible(DisplayAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const DisplayAnnouncer*>(object())->Announcement();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

DisplayAnnouncer::DisplayAnnouncer(const EntryField& display, QWidget* parent)
    : QWidget(parent), display_(display), empty_(tr("empty")) {
    setObjectName(QStringLiteral("DisplayAnnouncer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void DisplayAnnouncer::KeyStarted() { before_ = display_.Text(); }

void DisplayAnnouncer::KeyFinished() {
    const QString after = display_.Text();
    // Not kept: a huge display would stay in memory after "C".
    const QString before = std::exchange(before_, QString());
    if (after == before) return;
    announcement_ = Spoken(after, empty_);
    // Hidden and shown again: each showing is one announcement.
    hide();
    show();
}

QAccessibleInterface* DisplayAnnouncer::AccessibleFor(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String(staticMetaObject.className())) return nullptr;
    return new NotificationAccessible(static_cast<DisplayAnnouncer*>(object));
}

}  // namespace calc87
