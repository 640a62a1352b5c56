// What a screen reader gets from the window: a Russian name and description for the field,
// every key, the status bar and its size grip, and a press action that presses the key.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>

#include "suites.h"
#include "test_support.h"

namespace calc87::testing {

namespace {

bool IsRussian(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    for (QChar c : text)
        if (c.isLetter() && c.script() != QChar::Script_Cyrillic) return false;
    return true;
}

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
};

std::unique_ptr<QObject> MakeAccessibilityTest() { return std::make_unique<AccessibilityTest>(); }

}  // namespace calc87::testing

#include "accessibility_test.moc"
