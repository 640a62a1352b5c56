// What a screen reader gets from the window: a Russian name and description for the field,
// every key, the status bar and its size grip, and a press action that presses the key; the
// display announced after each key that changed it, without a pixel drawn; the field's text
// in one attribute run; the menu bar's entries as menus.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>

#include "suites.h"
#include "test_support.h"
#include "ui/accessibility/display_announcer.h"

namespace calc87::testing {

namespace {

bool IsRussian(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    for (QChar c : text)
        if (c.isLetter() && c.script() != QChar::Script_Cyrillic) return false;
    return true;
}

// Records the text of the display's notification each time it is shown.
class ShownAnnouncements : public QObject {
public:
    explicit ShownAnnouncements(DisplayAnnouncer* announcer) : announcer_(announcer) {
        announcer->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == announcer_ && event->type() == QEvent::Show) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer_);
            texts << (accessible->role() == QAccessible::Notification
                          ? accessible->text(QAccessible::Name)
                          : QStringLiteral("<not a notification>"));
        }
        return false;
    }

private:
    DisplayAnnouncer* announcer_;
};

}  // namespace

class AccessibilityTest : public FormFixture {
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasARussianNameAndDescription() {
        QList<QWidget*> controls{Edit1(*form_), form_->statusBar(),
                                 form_->statusBar()->findChild<QSizeGrip*>()};
        for (QPushButton* key : form_->findChildren<QPushButton*>()) controls << key;
        QCOMPARE(controls.size(), 41);
        QSet<QString> names;
        for (QWidget* control : controls) {
            QVERIFY(control != nullptr);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr);
            const QString name = accessible->text(QAccessible::Name);
            const QString description = accessible->text(QAccessible::Description);
            QVERIFY2(IsRussian(name), qPrintable(control->objectName() + ": " + name));
            QVERIFY2(IsRussian(description), qPrintable(description));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
        }
    }

    void namesSayWhatTheControlIs_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("field") << "" << QStringLiteral("дисплей") << QAccessible::EditableText;
        QTest::newRow("cos(x)") << "cos(x)" << QStringLiteral("косинус") << QAccessible::Button;
        QTest::newRow("C") << "C" << QStringLiteral("очистить") << QAccessible::Button;
        QTest::newRow("7") << "7" << QStringLiteral("семь") << QAccessible::Button;
    }
    void namesSayWhatTheControlIs() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QWidget* control = caption.isEmpty() ? static_cast<QWidget*>(Edit1(*form_))
                                             : Key(*form_, caption.toUtf8().constData());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->role(), role);
        if (!caption.isEmpty()) QCOMPARE(qobject_cast<QPushButton*>(control)->text(), caption);
    }

    void pressActionPressesTheKey_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("after");
        QTest::newRow("7") << ""
                           << "7"
                           << "7";
        QTest::newRow("C") << "12"
                           << "C"
                           << "";
        QTest::newRow("<=") << "12"
                            << "<="
                            << "1";
    }
    void pressActionPressesTheKey() {
        QFETCH(QString, display);
        QFETCH(QString, caption);
        QFETCH(QString, after);
        form_->Set(display.toStdString());
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(Key(*form_, caption.toUtf8().constData()))
                ->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(Edit1(*form_)->text(), after);
    }

    // Keys pressed as a user presses them (the fault's box is answered); each changed display
    // is announced once, an unchanged one and a failing key's not at all.
    void displayIsAnnouncedAfterEachKeyThatChangesIt_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("7 * 6 =") << "" << QStringList{"7", "*", "6", "="}
                                 << QStringList{"7", "пусто", "6", "42"};
        QTest::newRow("C empties") << "12" << QStringList{"C"} << QStringList{"пусто"};
        QTest::newRow("C on empty") << "" << QStringList{"C"} << QStringList{};
        QTest::newRow("= unchanged") << "42" << QStringList{"="} << QStringList{};
        QTest::newRow("fault") << "abc" << QStringList{"*"} << QStringList{};
        QTest::newRow("long text") << Repeated(QStringLiteral("9"), 1000) << QStringList{"<="}
                                   << QStringList{Repeated(QStringLiteral("9"), 100) + "…"};
        QTest::newRow("long text, pair at the cut")
            << "9" + Repeated(QStringLiteral("😀"), 1000) << QStringList{"<="}
            << QStringList{"9" + Repeated(QStringLiteral("😀"), 98) + "…"};
    }
    void displayIsAnnouncedAfterEachKeyThatChangesIt() {
        QFETCH(QString, display);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, announced);
        auto* announcer = form_->findChild<DisplayAnnouncer*>();
        QVERIFY(announcer != nullptr);
        form_->Set(display.toStdString());
        ShownAnnouncements shown(announcer);
        for (const QString& caption : captions) {
            QPushButton* key = Key(*form_, caption.toUtf8().constData());
            if (caption == "*" && display == "abc")
                QVERIFY(AnswerBox([&] { ClickInWindow(key); }).seen);
            else
                ClickInWindow(key);
        }
        QCOMPARE(shown.texts, announced);
    }

    // Showing the notification draws nothing: the window is the same, pixel for pixel, as when
    // the same text was set without a key.
    void announcingDrawsNothing() {
        auto* announcer = form_->findChild<DisplayAnnouncer*>();
        Key(*form_, "7")->setFocus();
        form_->Set("7");
        const QImage quiet = form_->grab().toImage();
        form_->Clear();
        ClickInWindow(Key(*form_, "7"));
        QVERIFY(announcer->isVisible());
        QCOMPARE(announcer->Announcement(), QStringLiteral("7"));
        QCOMPARE(form_->grab().toImage(), quiet);
    }

    // One run over the whole text at every offset; Qt's own reports an empty run at each.
    void fieldTextIsOneAttributeRun() {
        form_->Set("12345");
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(Edit1(*form_))->textInterface();
        QVERIFY(text != nullptr);
        for (int offset = 0; offset < 5; ++offset) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QCOMPARE(start, 0);
            QCOMPARE(end, 5);
        }
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("12345"));
    }

    // Each entry of the bar is a menu that can take the focus, found again at its index, with
    // its menu as child; it has the focus while the bar has it active.
    void menuBarEntriesAreMenus() {
        QMenuBar* bar = form_->menuBar();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(accessible->childCount(), 2);
        const QStringList names{QStringLiteral("Файл"), QStringLiteral("Справка")};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* entry = accessible->child(i);
            QCOMPARE(entry->text(QAccessible::Name), names[i]);
            QCOMPARE(entry->role(), QAccessible::PopupMenu);
            QVERIFY(entry->state().focusable);
            QVERIFY(!entry->state().focused);
            QCOMPARE(accessible->indexOfChild(entry), i);
            QCOMPARE(entry->parent()->object(), bar);
            QCOMPARE(entry->childCount(), 1);
            QCOMPARE(entry->child(0)->object(), bar->actions()[i]->menu());
            QCOMPARE(entry->child(0)->parent(), entry);
        }
        bar->setActiveAction(bar->actions()[1]);
        QTRY_VERIFY(accessible->child(1)->state().focused);
        bar->actions()[1]->menu()->close();
    }
};

std::unique_ptr<QObject> MakeAccessibilityTest() { return std::make_unique<AccessibilityTest>(); }

}  // namespace calc87::testing

#include "accessibility_test.moc"
