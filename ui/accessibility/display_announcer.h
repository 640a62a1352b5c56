#pragma once

#include <QString>
#include <QWidget>

class QAccessibleInterface;

namespace calc87 {

class EntryField;

// Tells a screen reader the display after each key that changed it. Orca reads the text
// changes of the focused object only, and when a key is pressed the key has the focus, not the
// field; an object of role Notification is spoken whenever it is shown. So this is such an
// object, of no size and never drawn, shown again with each new text. A key that fails says
// nothing here: its error box is what is heard.
class DisplayAnnouncer final : public QWidget {
    Q_OBJECT

public:
    // Longer texts are spoken up to this many characters and an ellipsis.
    static constexpr qsizetype kSpokenLength = 100;

    DisplayAnnouncer(const EntryField& display, QWidget* parent);

    // Around a key's operation: the display is spoken if the key changed it.
    void KeyStarted();
    void KeyFinished();

    // What the notification says now.
    const QString& Announcement() const { return announcement_; }

    // The notification's accessible interface, for the factory that hands out the window's.
    static QAccessibleInterface* AccessibleFor(const QString& class_name, QObject* object);

private:
    const EntryField& display_;
    // Said for an emptied display, in the listener's language.
    const QString empty_;
    // The display before the key, held only while the key runs.
    QString before_;
    QString announcement_;
};

}  // namespace calc87
