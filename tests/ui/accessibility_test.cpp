// What a screen reader gets from the window: a name and description for the field, every key,
// the status bar and its size grip, in the language of the locale (Russian here) and complete in
// every language built in, and a press action that presses the key; the display announced after
// each key that changed it, without a pixel drawn; the field's text in one attribute run; the
// menu bar's entries as menus; About as information and a fault as an alert.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>

#include "suites.h"
#include "test_support.h"
#include "ui/accessibility/accessible_language.h"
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

// The field, every key, the status bar and its size grip.
QList<QWidget*> NamedControls(const TForm1& form) {
    QList<QWidget*> controls{Edit1(form), form.statusBar(),
                             form.statusBar()->findChild<QSizeGrip*>()};
    for (QPushButton* key : form.findChildren<QPushButton*>()) controls << key;
    return controls;
}

// Everything a screen reader says of the window in the language installed, but the display's
// own text: the window's name, each control's name and description, the status bar's credit,
// the emptied display.
QStringList SpokenTexts() {
    const std::unique_ptr<TForm1> form = ShowForm();
    QStringList texts{QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name)};
    for (QWidget* control : NamedControls(*form)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        texts << accessible->text(QAccessible::Name) << accessible->text(QAccessible::Description);
    }
    texts << QAccessible::queryAccessibleInterface(form->statusBar()->findChild<QLabel*>())
                 ->text(QAccessible::Name);
    form->Set("1");
    ClickInWindow(Key(*form, "C"));
    texts << form->findChild<DisplayAnnouncer*>()->Announcement();
    return texts;
}

// What the speech tables read out as a word at a screen reader's default punctuation level
// (speech-dispatcher's, as Orca uses them): ":" is "colon", ";" "semi", and so on.
constexpr char16_t kReadOutPunctuation[] = u":;()\"«»-–—^*/=%+&@#~_|<>[]{}\\";
// Long enough for what a key does, short enough to be heard out before the next key.
constexpr qsizetype kLongestDescription = 60;

}  // namespace

class AccessibilityTest : public FormFixture {
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasARussianNameAndDescription() {
        const QList<QWidget*> controls = NamedControls(*form_);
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

    // Russian where the locale is Russian, English, the sources' language, for any other.
    void languageFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("seven");
        QTest::addColumn<QString>("window");
        QTest::newRow("ru_RU") << "ru_RU" << QStringLiteral("семь")
                               << QStringLiteral("Калькулятор");
        QTest::newRow("ru_UA") << "ru_UA" << QStringLiteral("семь")
                               << QStringLiteral("Калькулятор");
        QTest::newRow("en_US") << "en_US"
                               << "seven"
                               << "Calculator";
        QTest::newRow("de_DE") << "de_DE"
                               << "seven"
                               << "Calculator";
        QTest::newRow("C") << "C"
                           << "seven"
                           << "Calculator";
    }
    void languageFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, seven);
        QFETCH(QString, window);
        InstallAccessibleLanguage(QLocale(locale));
        const std::unique_ptr<TForm1> form = ShowForm();
        InstallAccessibleLanguage(QLocale::system());
        QCOMPARE(QAccessible::queryAccessibleInterface(Key(*form, "7"))->text(QAccessible::Name),
                 seven);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
                 window);
        // What is shown stays as it is.
        QCOMPARE(form->windowTitle(), QStringLiteral("Калькулятор"));
        QCOMPARE(Key(*form, "7")->text(), QStringLiteral("7"));
    }

    // Each language built in says everything in its own words: nothing missing, nothing left
    // in English by mistake. Every text, in every language, is written for the ear.
    void everyLanguageIsCompleteAndWrittenForTheEar() {
        const QStringList files =
            QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("calc87_*.qm")});
        QVERIFY(files.contains(QStringLiteral("calc87_ru.qm")));
        InstallAccessibleLanguage(QLocale(QLocale::English));
        const QStringList english = SpokenTexts();
        QMap<QString, QStringList> languages{{QStringLiteral("en"), english}};
        for (const QString& file : files) {
            const QString language = file.sliced(7).chopped(3);
            InstallAccessibleLanguage(QLocale(language));
            languages.insert(language, SpokenTexts());
        }
        InstallAccessibleLanguage(QLocale::system());
        for (auto language = languages.cbegin(); language != languages.cend(); ++language) {
            const QStringList& texts = language.value();
            QCOMPARE(texts.size(), english.size());
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const QString where = language.key() + ": " + texts[i];
                QVERIFY2(!texts[i].trimmed().isEmpty(), qPrintable(where));
                if (language.key() != QStringLiteral("en"))
                    QVERIFY2(texts[i] != english[i], qPrintable(where + " is English"));
                for (const QChar c : texts[i])
                    QVERIFY2(!QStringView(kReadOutPunctuation).contains(c), qPrintable(where));
                QVERIFY2(texts[i].size() <= kLongestDescription, qPrintable(where));
            }
        }
    }

    // The "," key types a comma in every locale; it is a decimal comma only where numbers take
    // one. The window's locale changing renames it.
    void commaKeyIsNamedForWhatItsCommaIs_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const QString decimal_comma = QStringLiteral("десятичная запятая");
        const QString comma_not_point =
            QStringLiteral("дописать или убрать запятую, не десятичную точку");
        QTest::newRow("ru_RU") << "ru_RU" << decimal_comma
                               << QStringLiteral(
                                      "дописать десятичную запятую или убрать её с конца");
        QTest::newRow("en_US") << "en_US" << QStringLiteral("запятая") << comma_not_point;
        QTest::newRow("de_DE") << "de_DE" << decimal_comma
                               << QStringLiteral(
                                      "дописать десятичную запятую или убрать её с конца");
        QTest::newRow("ar_EG, whose mark is read as a point")
            << "ar_EG" << QStringLiteral("запятая") << comma_not_point;
    }
    void commaKeyIsNamedForWhatItsCommaIs() {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, description);
        form_->setLocale(QLocale(locale));
        QAccessibleInterface* key = QAccessible::queryAccessibleInterface(Key(*form_, ","));
        const QString got_name = key->text(QAccessible::Name);
        const QString got_description = key->text(QAccessible::Description);
        form_->unsetLocale();
        QCOMPARE(got_name, name);
        QCOMPARE(got_description, description);
        // The user's locale, Russian here, again.
        QCOMPARE(key->text(QAccessible::Name), QStringLiteral("десятичная запятая"));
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
        // A mark that keeps speech-dispatcher's tables from hiding the decimal comma.
        QTest::newRow("fraction") << "-3,14" << QStringList{"<="}
                                  << QStringList{QStringLiteral("-3,\u200C1")};
        QTest::newRow("comma at the end") << "3,1" << QStringList{"<="} << QStringList{"3,"};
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

    // About is information, named apart from the window it is titled like; a fault is an alert.
    void aboutIsInformationAndAFaultAnAlert() {
        struct Heard {
            QAccessible::Role role = QAccessible::NoRole;
            QString name;
            QString title;
            QString text;
        };
        const auto hear = [](const std::function<void()>& action) {
            Heard heard;
            AnswerBox(action, [&heard] {
                QWidget* box = QApplication::activeModalWidget();
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
                heard.role = accessible->role();
                heard.name = accessible->text(QAccessible::Name);
                heard.title = box->windowTitle();
                heard.text = QAccessible::queryAccessibleInterface(
                                 box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                                 ->text(QAccessible::Name);
            });
            return heard;
        };
        const Heard about = hear([this] { form_->N3Click(); });
        QCOMPARE(about.role, QAccessible::Dialog);
        QCOMPARE(about.name, QStringLiteral("О программе"));
        QCOMPARE(about.title, QStringLiteral("Калькулятор"));
        QCOMPARE(about.text, QStringLiteral("Калькулятор от команды разработчиков calc87"));
        const Heard fault = hear([this] { ClickInWindow(Key(*form_, "=")); });
        QCOMPARE(fault.role, QAccessible::AlertMessage);
        QCOMPARE(fault.name, fault.title);
        QVERIFY(fault.text.startsWith(QStringLiteral("'' is not a valid")));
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
