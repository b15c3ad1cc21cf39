#include "applicationsetup.h"
#include "findaction.h"
#include "form1.h"
#include "layout.h"
#include "outcome.h"
#include "scriptedrun.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>

// Qt 6.8's QTRY_* macros hold their timeout's std::chrono count in an int,
// which -Wconversion reports wherever one is used. ZOLK_QTRY wraps one use
// and silences that one warning there, for that use alone.
#define ZOLK_QTRY(...)                                                                                                 \
    do {                                                                                                               \
        QT_WARNING_PUSH                                                                                                \
        QT_WARNING_DISABLE_GCC("-Wconversion")                                                                         \
        QT_WARNING_DISABLE_CLANG("-Wshorten-64-to-32")                                                                 \
        __VA_ARGS__;                                                                                                   \
        QT_WARNING_POP                                                                                                 \
    } while (false)

namespace form = zolk::form;

// The window as a user meets it: typed into, pressed with Alt+T, a click or
// Space, with failures and long runs.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void startLayoutShowsEveryTextWhole();
    void tabOrder();
    void presses_data();
    void presses();
    void failures_data();
    void failures();
    void hostileInput_data();
    void hostileInput();
    void enterAndEscapeDoNothing();
    void messageHoldsBackTheWindow();
    void keysReachingTheWindowGoToItsMessage_data();
    void keysReachingTheWindowGoToItsMessage();
    void longSession();
    void aRunStops_data();
    void aRunStops();
    void longDecimalRunCancelsThenAnswersRight();
    void anotherWindowStartsAfresh();
    void messageShowsTitleAndLinesWhole_data();
    void messageShowsTitleAndLinesWhole();
    void focusGoesToTheFieldAtFault_data();
    void focusGoesToTheFieldAtFault();
    void enterOnTheFocusedButtonPresses();
    void longResultShowsItsStart_data();
    void longResultShowsItsStart();
    void typedResultIsOverwritten();
    void newResultIsAnnounced();

    // Ends the slots: Qt Test would run every private slot as a test.
private: // NOLINT(readability-redundant-access-specifiers)
    template<typename T> T* child(const char* name) const
    {
        auto* widget = m_form->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("Form1 has no child named %s of the expected kind", name);
        return widget;
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    void type(const char* name, const QString& text);
    void paste(const char* name, const QString& text);
    void press(const QString& how);
    void startPress(const QString& how);
    QDialog* failureMessage() const { return m_form->findChild<QDialog*>(QStringLiteral("failureMessage")); }
    static QLabel* messageLine(const QDialog* box, const char* name);
    void dismiss(QDialog* box);
    QProgressDialog* shownProgressDialog() const;
    void answersAQuickPair(const QString& how);
    void showsTheFormsOutcome(const QString& a, const QString& b, const QString& rBefore);

    std::unique_ptr<Form1> m_form;
    // The run and the clock of a window made with scriptedForm().
    zolk::testsupport::RunScript m_script;
    std::chrono::steady_clock::time_point m_now;
    void scriptedForm();
};

void TestForm1::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
}

void TestForm1::type(const char* name, const QString& text)
{
    QLineEdit* edit = field(name);
    edit->setFocus();
    edit->selectAll();
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text); // as pasted: QTest types ASCII only
    QCOMPARE(edit->text(), text);
}

// Replaces the field's text through the clipboard and Ctrl+V, as a user pastes.
void TestForm1::paste(const char* name, const QString& text)
{
    QLineEdit* edit = field(name);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), text);
}

// Closes a failure message with OK and waits until the window is back in
// charge. The offscreen platform has no window manager to hand activation
// back, so the test does that.
void TestForm1::dismiss(QDialog* box)
{
    auto* buttons = box->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ZOLK_QTRY(QTRY_VERIFY(!failureMessage()));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// The message's headline or detail.
QLabel* TestForm1::messageLine(const QDialog* box, const char* name)
{
    auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
    if (!label)
        qFatal("the failure message has no line named %s", name);
    return label;
}

// Waits for a long run's progress dialog to show.
QProgressDialog* TestForm1::shownProgressDialog() const
{
    QProgressDialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        dialog = m_form->findChild<QProgressDialog*>();
        return dialog != nullptr && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

// The window shows what the form library says a press of `a` and `b`
// leaves: r's new text, or the message, its lines shown and spoken, with r
// as it was. The window only draws what the form decides.
void TestForm1::showsTheFormsOutcome(const QString& a, const QString& b, const QString& rBefore)
{
    const std::string textA = a.toStdString();
    const std::string textB = b.toStdString();
    const form::PressOutcome outcome = form::pressOutcome(zolk::runFindAction(textA, textB), textA, textB);
    QDialog* box = failureMessage();
    if (outcome.kind == form::PressOutcome::Kind::NewResult) {
        QVERIFY2(!box, "a message where the form gives a result");
        QCOMPARE(field("r")->text(), outcome.result.isTextOfA ? a : QString::fromStdString(outcome.result.text));
        return;
    }
    QVERIFY2(box, "no message where the form gives one");
    const form::Message& message = outcome.message;
    QCOMPARE(box->windowTitle(), QString::fromStdString(message.title));
    QCOMPARE(messageLine(box, "headline")->text(), QString::fromStdString(message.headline.shown));
    QLabel* detail = messageLine(box, "detail");
    QCOMPARE(detail->text(), QString::fromStdString(message.detail.shown));
    QCOMPARE(QAccessible::queryAccessibleInterface(detail)->text(QAccessible::Name),
             QString::fromStdString(message.detail.spoken));
    QCOMPARE(field("r")->text(), rBefore);
}

// The window still answers, and rightly: 12 and 18 give 6.
void TestForm1::answersAQuickPair(const QString& how)
{
    type("a", QStringLiteral("12"));
    type("b", QStringLiteral("18"));
    press(how);
    QCOMPARE(field("r")->text(), "6");
}

// Presses Trouver and waits for the press to land; Alt+T animates the
// button and clicks it a moment later.
void TestForm1::startPress(const QString& how)
{
    auto* trouver = child<QPushButton>("Trouver");
    QSignalSpy clicks(trouver, &QPushButton::clicked);
    if (how == u"alt+t") {
        QWidget* focus = m_form->focusWidget();
        QTest::keyClick(focus ? focus : m_form.get(), Qt::Key_T, Qt::AltModifier);
    } else if (how == u"click") {
        QTest::mouseClick(trouver, Qt::LeftButton);
    } else {
        trouver->setFocus();
        QTest::keyClick(trouver, Qt::Key_Space);
    }
    ZOLK_QTRY(QTRY_COMPARE(clicks.count(), 1));
}

void TestForm1::press(const QString& how)
{
    startPress(how);
    ZOLK_QTRY(QTRY_VERIFY_WITH_TIMEOUT(!m_form->isRunning(), 20000));
}

void TestForm1::startState()
{
    QCOMPARE(m_form->objectName(), "Form1");
    QCOMPARE(m_form->windowTitle(), "Calcul de ZOLK");
    QCOMPARE(field("a")->text(), "ZOLK 1");
    QCOMPARE(field("b")->text(), "ZOLK 2");
    QCOMPARE(field("r")->text(), "Résultat");
    QCOMPARE(child<QLabel>("Label1")->text(), "Le ZOLK est :");
    QCOMPARE(child<QPushButton>("Trouver")->text(), "&Trouver");
    QCOMPARE(QApplication::focusWidget(), field("a"));
    QCOMPARE(field("a")->selectedText(), "ZOLK 1"); // typing replaces the start text

    // The window holds its controls in the order they were drawn in, then
    // the announcer, which takes no room.
    QStringList names;
    for (QObject* object : m_form->children()) {
        if (object->isWidgetType())
            names << object->objectName();
    }
    QCOMPARE(names, QStringList({ "r", "Trouver", "b", "a", "Label1", "announcer" }));

    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());

    const QList<QSize> iconSizes = m_form->windowIcon().availableSizes();
    QVERIFY2(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)), "icon of 16 and 32 pixels");

    auto* trouver = child<QPushButton>("Trouver");
    QVERIFY(!trouver->isDefault());
    QVERIFY(!trouver->autoDefault());
    for (const char* name : { "a", "b", "r" }) {
        QVERIFY(!field(name)->isReadOnly());
        QVERIFY2(field(name)->maxLength() > 1'000'000, name);
    }
    QCOMPARE(field("a")->accessibleName(), "Premier nombre");
    QCOMPARE(field("b")->accessibleName(), "Second nombre");
    QCOMPARE(field("r")->accessibleName(), "Résultat");
    QCOMPARE(child<QLabel>("Label1")->buddy(), field("r"));
}

void TestForm1::startLayoutShowsEveryTextWhole()
{
    // The twip grid scales uniformly: each control keeps its place in the layout table.
    const double scale = m_form->width() / double(zolk::form::kClientWidthTwips);
    QVERIFY(scale >= 1.0 / 15 - 1e-9);
    QCOMPARE(qRound(zolk::form::kClientHeightTwips * scale), m_form->height());
    for (const zolk::form::ControlSpec& spec : zolk::form::kControls) {
        if (spec.kind == zolk::form::ControlKind::Label)
            continue; // sized to its caption, checked below
        const QString name = QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size()));
        const QRect actual = child<QWidget>(qPrintable(name))->geometry();
        const auto near = [scale](int pixels, int twips) { return qAbs(pixels - twips * scale) <= 1; };
        QVERIFY2(near(actual.x(), spec.twips.left) && near(actual.y(), spec.twips.top), qPrintable(name));
        QVERIFY2(near(actual.width(), spec.twips.width) && near(actual.height(), spec.twips.height), qPrintable(name));
    }

    // Nothing clipped: every text fits its control, and the label stops short of r.
    for (const char* name : { "a", "b", "r" }) {
        QLineEdit* edit = field(name);
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) + 8 <= edit->width(), name);
        QVERIFY2(edit->minimumSizeHint().height() <= edit->height(), name);
    }
    auto* trouver = child<QPushButton>("Trouver");
    QVERIFY(trouver->sizeHint().width() <= trouver->width());
    QVERIFY(trouver->sizeHint().height() <= trouver->height());
    auto* label = child<QLabel>("Label1");
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->geometry().right() < field("r")->geometry().left());
    QVERIFY(label->width() <= qRound(zolk::form::kControls[zolk::form::ControlLabel1].twips.width * scale));

    QList<QWidget*> controls;
    for (const zolk::form::ControlSpec& spec : zolk::form::kControls)
        controls << child<QWidget>(QByteArray(spec.name.data(), qsizetype(spec.name.size())).constData());
    for (QWidget* one : controls) {
        QVERIFY(m_form->rect().contains(one->geometry()));
        for (QWidget* other : controls)
            QVERIFY2(one == other || !one->geometry().intersects(other->geometry()), qPrintable(one->objectName()));
    }
}

void TestForm1::tabOrder()
{
    QStringList order;
    QWidget* widget = field("a");
    for (int i = 0; i < 4; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while ((widget->focusPolicy() & Qt::TabFocus) == 0)
            widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, QStringList({ "a", "b", "Trouver", "r" }));
    QCOMPARE(child<QLabel>("Label1")->focusPolicy(), Qt::NoFocus);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field("b"));
}

void TestForm1::presses_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("how");

    QTest::newRow("start texts") << "ZOLK 1"
                                 << "ZOLK 2"
                                 << "alt+t";
    QTest::newRow("12 18") << "12"
                           << "18"
                           << "alt+t";
    QTest::newRow("12 18 click") << "12"
                                 << "18"
                                 << "click";
    QTest::newRow("12 18 space") << "12"
                                 << "18"
                                 << "space";
    QTest::newRow("4 12") << "4"
                          << "12"
                          << "alt+t";
    QTest::newRow("12.0 12") << "12.0"
                             << "12"
                             << "click";
    QTest::newRow("012 12") << "012"
                            << "12"
                            << "click";
    QTest::newRow("12abc 12") << "12abc"
                              << "12"
                              << "click";
    QTest::newRow("both empty") << ""
                                << ""
                                << "click";
    QTest::newRow("-4 -4") << "-4"
                           << "-4"
                           << "click";
    QTest::newRow("1 100") << "1"
                           << "100"
                           << "click";
    QTest::newRow("0.3 0.1") << "0.3"
                             << "0.1"
                             << "click";
    QTest::newRow("accented equal texts") << "é"
                                          << "à"
                                          << "click";
}

void TestForm1::presses()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, how);
    field("r")->setText(QStringLiteral("avant"));
    type("a", a);
    type("b", b);
    press(how);
    showsTheFormsOutcome(a, b, QStringLiteral("avant"));
    QCOMPARE(field("a")->text(), a);
    QCOMPARE(field("b")->text(), b);
}

void TestForm1::failures_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    QTest::newRow("12abc 18") << "12abc"
                              << "18";
    QTest::newRow("abc 5") << "abc"
                           << "5";
    QTest::newRow("2,5 5") << "2,5"
                           << "5";
    QTest::newRow("1E400 5") << "1E400"
                             << "5";
    QTest::newRow("0 5") << "0"
                         << "5";
    QTest::newRow("-4 6") << "-4"
                          << "6";
    QTest::newRow("1E20 1") << "1E20"
                            << "1";
    QTest::newRow("markup") << "<b>1</b>"
                            << "5";
    QTest::newRow("beyond 15 digits") << "&H8" + QString(39, u'0') << "&H1" + QString(39, u'0');
}

void TestForm1::failures()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    field("r")->setText(QStringLiteral("avant"));
    type("a", a);
    type("b", b);
    press(QStringLiteral("alt+t"));

    QDialog* box = failureMessage();
    QVERIFY(box);
    ZOLK_QTRY(QTRY_VERIFY(box->isVisible()));
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::AlertMessage);
    QCOMPARE(messageLine(box, "detail")->textFormat(), Qt::PlainText);
    showsTheFormsOutcome(a, b, QStringLiteral("avant"));
    QCOMPARE(field("a")->text(), a);
    QCOMPARE(field("b")->text(), b);

    // The program goes on: dismiss the message and find again.
    dismiss(box);
    answersAQuickPair(QStringLiteral("click"));
}

void TestForm1::hostileInput_data()
{
    // Pasted into a and b; the form library says what each leaves.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    const QString megabyteOfDigits(1'000'000, u'7');
    const QString megabyteOfLetters(1'000'000, u'x');
    const QString nul(QChar(0));

    QTest::newRow("1 MB of digits in a") << megabyteOfDigits << "5";
    QTest::newRow("1 MB of digits in b") << "5" << megabyteOfDigits;
    QTest::newRow("1 MB of digits in both") << megabyteOfDigits << megabyteOfDigits;
    QTest::newRow("1 MB of letters in a") << megabyteOfLetters << "5";
    QTest::newRow("1 MB of letters in both") << megabyteOfLetters << megabyteOfLetters + u'y';
    QTest::newRow("embedded NUL") << ("12" + nul + "34") << "6";
    QTest::newRow("NULs only") << nul + nul << "abc";
    QTest::newRow("escape sequence") << "\x1b[31m12"
                                     << "5";
    QTest::newRow("tab inside") << "1\t2"
                                << "12";
    QTest::newRow("bell and backspace") << "\a\b"
                                        << "7";
    QTest::newRow("Arabic-Indic digits") << "١٢"
                                         << "6";
    QTest::newRow("Arabic-Indic digits both") << "١٢"
                                              << "٦";
    QTest::newRow("full-width digits") << "１２"
                                       << "6";
    QTest::newRow("no-break space thousands") << "1\u00a0234,5"
                                              << "5";
    QTest::newRow("narrow no-break space thousands") << "1\u202f234"
                                                     << "1";
    QTest::newRow("emoji") << "😀"
                           << "5";
    QTest::newRow("emoji both") << "😀"
                                << "🙂";
    QTest::newRow("emoji after a number") << "12😀"
                                          << "12";
    QTest::newRow("right-to-left") << "مرحبا"
                                   << "שלום";
    QTest::newRow("right-to-left after a number") << "12 مرحبا"
                                                  << "18";
    QTest::newRow("bidi override") << QChar(0x202e) + QStringLiteral("21") << "12";
    QTest::newRow("largest double") << "1.7976931348623157E308"
                                    << "1.7976931348623157E308";
    QTest::newRow("largest double and 1") << "1.7976931348623157E308"
                                          << "1";
    QTest::newRow("past the largest double") << "1.8E308"
                                             << "1";
    QTest::newRow("smallest subnormals") << "4.9406564584124654E-324"
                                         << "9.8813129168249309E-324";
    QTest::newRow("below the subnormals") << "1E-400"
                                          << "5";
    QTest::newRow("&H and 40 hex digits") << "&H" + QString(40, u'F') << "&H" + QString(40, u'F');
    // 2^159 and 2^156 subtract exactly, but the last difference reads at
    // 15 digits, below the text's exact reading: the loop cannot end.
    QTest::newRow("&H 40 digits, 8 to 1") << "&H8" + QString(39, u'0') << "&H1" + QString(39, u'0');
    QTest::newRow("&H 10 digits, 8 to 1") << "&H8" + QString(9, u'0') << "&H1" + QString(9, u'0');
    QTest::newRow("10^9 passes, whole") << "1"
                                        << "1000000001";
}

void TestForm1::hostileInput()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    field("r")->setText(QStringLiteral("avant"));
    paste("a", a);
    paste("b", b);
    press(QStringLiteral("click"));

    QCOMPARE(field("a")->text(), a);
    QCOMPARE(field("b")->text(), b);
    showsTheFormsOutcome(a, b, QStringLiteral("avant"));
    if (QDialog* box = failureMessage())
        dismiss(box);

    answersAQuickPair(QStringLiteral("alt+t"));
}

void TestForm1::enterAndEscapeDoNothing()
{
    type("a", QStringLiteral("12"));
    type("b", QStringLiteral("18"));
    auto* trouver = child<QPushButton>("Trouver");
    QSignalSpy clicks(trouver, &QPushButton::clicked);
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        QTest::keyClick(field("b"), key);
        // A click on its way (animateClick) holds the button down until it lands.
        QVERIFY2(!trouver->isDown() && clicks.isEmpty(), "a key in a field pressed Trouver");
        QVERIFY(!m_form->isRunning());
        QCOMPARE(field("r")->text(), "Résultat");
        QVERIFY(m_form->isVisible());
    }
}

// Waits for the failure message of a press of "2,5" and 5, left open.
static QDialog* openMessage(const std::function<QDialog*()>& find)
{
    QDialog* box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = find()) != nullptr && box->isVisible(); }))
        qWarning("no failure message showed: %s", find() ? "one exists, hidden" : "none exists");
    return box;
}

// While its message is open, the window takes no press: Alt+T, once or held,
// and a click on Trouver go nowhere, and the texts stay as they are.
void TestForm1::messageHoldsBackTheWindow()
{
    type("a", QStringLiteral("2,5"));
    type("b", QStringLiteral("5"));
    field("r")->setText(QStringLiteral("avant"));
    press(QStringLiteral("click"));
    QDialog* box = openMessage([this] { return failureMessage(); });
    QVERIFY(box);
    auto* trouver = child<QPushButton>("Trouver");
    QSignalSpy clicks(trouver, &QPushButton::clicked);
    QTest::keyClick(field("a"), Qt::Key_T, Qt::AltModifier);
    QTest::keyPress(field("a"), Qt::Key_T, Qt::AltModifier);
    QTest::keyPress(field("a"), Qt::Key_T, Qt::AltModifier); // held: the key repeats
    QTest::keyRelease(field("a"), Qt::Key_T, Qt::AltModifier);
    QTest::mouseClick(trouver, Qt::LeftButton);
    QTest::keyClicks(field("b"), QStringLiteral("9"));
    // A click on its way (animateClick) holds the button down until it lands.
    QVERIFY2(!trouver->isDown() && clicks.isEmpty(), "a press started behind the message");
    QVERIFY(!m_form->isRunning());
    QCOMPARE(failureMessage(), box);
    QCOMPARE(field("a")->text(), "2,5");
    QCOMPARE(field("b")->text(), "5");
    QCOMPARE(field("r")->text(), "avant");
    dismiss(box);
    answersAQuickPair(QStringLiteral("alt+t"));
}

void TestForm1::keysReachingTheWindowGoToItsMessage_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

// A key typed as the message appears, before it has the keyboard, reaches
// the window: it closes the message, as in the message, and is not lost.
void TestForm1::keysReachingTheWindowGoToItsMessage()
{
    QFETCH(int, key);
    type("a", QStringLiteral("2,5"));
    type("b", QStringLiteral("5"));
    QLineEdit* a = field("a");
    startPress(QStringLiteral("click"));
    // Sent the moment the message exists, whether or not it is active yet.
    QVERIFY(QTest::qWaitFor([this] { return failureMessage() != nullptr; }));
    QTest::keyClick(a, static_cast<Qt::Key>(key));
    ZOLK_QTRY(QTRY_VERIFY(!failureMessage()));
    QCOMPARE(a->text(), "2,5");
    m_form->activateWindow(); // no window manager hands activation back
    ZOLK_QTRY(QTRY_COMPARE(QApplication::focusWidget(), a));
    QCOMPARE(a->selectedText(), "2,5");
    answersAQuickPair(QStringLiteral("click"));
}

// The memory the program holds, as the system counts it, in kB.
static long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A long session: presses with results and with messages, and long runs
// cancelled, each press made the moment the last one ended. Every answer
// is right, and the window still answers at the end; the memory held
// before and after is printed, not judged.
void TestForm1::longSession()
{
    struct Pair {
        const char* a;
        const char* b;
        const char* r; // nullptr: a message
    };
    const Pair pairs[] = {
        { "12", "18", "6" }, { "2,5", "5", nullptr }, { "1071", "462", "21" }, { "4", "12", "4" }, { "0", "5", nullptr }
    };
    const long before = residentKilobytes();
    auto* trouver = child<QPushButton>("Trouver");
    for (int i = 0; i < 300; ++i) {
        const Pair& pair = pairs[i % std::size(pairs)];
        field("a")->setText(QString::fromLatin1(pair.a));
        field("b")->setText(QString::fromLatin1(pair.b));
        field("r")->setText(QStringLiteral("avant"));
        QTest::mouseClick(trouver, Qt::LeftButton);
        ZOLK_QTRY(QTRY_VERIFY2_WITH_TIMEOUT(!m_form->isRunning(), qPrintable(QString::number(i)), 20000));
        if (pair.r) {
            QCOMPARE(field("r")->text(), QString::fromLatin1(pair.r));
            continue;
        }
        QDialog* box = failureMessage();
        QVERIFY2(box, qPrintable(QStringLiteral("press %1: no message").arg(i)));
        QCOMPARE(field("r")->text(), "avant");
        QTest::keyClick(field("a"), Qt::Key_Escape); // straight away, to the window
        ZOLK_QTRY(QTRY_VERIFY(!failureMessage()));
    }
    field("a")->setText(QStringLiteral("1"));
    field("b")->setText(QStringLiteral("999999999999999"));
    for (int i = 0; i < 100; ++i) {
        QTest::mouseClick(trouver, Qt::LeftButton);
        QVERIFY2(m_form->isRunning(), qPrintable(QStringLiteral("long run %1 did not start").arg(i)));
        QTest::keyClick(field("a"), Qt::Key_Escape);
        ZOLK_QTRY(QTRY_VERIFY(!m_form->isRunning()));
        QCOMPARE(field("r")->text(), "avant");
    }
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    answersAQuickPair(QStringLiteral("click"));
    qInfo("long session: resident memory %ld kB before, %ld kB after", before, residentKilobytes());
}

// A window whose runs the test paces, on a clock the test sets.
void TestForm1::scriptedForm()
{
    m_now = std::chrono::steady_clock::time_point {} + std::chrono::hours(1);
    m_form
        = std::make_unique<Form1>(nullptr, zolk::testsupport::ScriptedRun::starter(m_script), [this] { return m_now; });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1::aRunStops_data()
{
    // How a long run stops, and r's text after it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("r");
    QTest::newRow("Annuler") << "annuler"
                             << "avant";
    QTest::newRow("Esc in the progress window") << "escape in the dialog"
                                                << "avant";
    QTest::newRow("Esc on the window") << "escape on the window"
                                       << "avant";
    QTest::newRow("the progress window's close button") << "dialog closed"
                                                        << "avant";
    QTest::newRow("the window closed") << "window closed"
                                       << "avant";
    QTest::newRow("the run's own end") << "run ends"
                                       << "1";
}

// A long run, paced by the test: while it goes, the window is busy and takes
// no input; its progress window shows once the delay is past, titled,
// placed and worded in French; then the run stops as the row says, and
// the window is as it was, or shows the run's result, ready for the next press.
void TestForm1::aRunStops()
{
    QFETCH(QString, how);
    QFETCH(QString, r);
    scriptedForm();
    type("a", QStringLiteral("1"));
    type("b", QStringLiteral("1000"));
    field("r")->setText(QStringLiteral("avant"));
    startPress(QStringLiteral("alt+t"));
    QVERIFY(m_form->isRunning());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // Input meanwhile goes nowhere.
    QTest::keyClicks(field("a"), QStringLiteral("99"));
    QTest::mouseClick(child<QPushButton>("Trouver"), Qt::LeftButton);
    QTest::keyClicks(field("r"), QStringLiteral("x"));
    QCOMPARE(field("a")->text(), "1");
    QCOMPARE(field("r")->text(), "avant");

    // The press waits its own delay, whatever its timer does: fired early,
    // it waits the rest, and shows no progress yet.
    auto* delay = child<QTimer>("pressTimer");
    QCOMPARE(delay->interval(), 500);
    QSignalSpy fired(delay, &QTimer::timeout);
    m_now += std::chrono::milliseconds(400);
    ZOLK_QTRY(QTRY_COMPARE(fired.count(), 1));
    QVERIFY(!m_form->findChild<QProgressDialog*>());
    QCOMPARE(delay->interval(), 100);
    QVERIFY(delay->isActive());
    m_now += std::chrono::milliseconds(100);

    QProgressDialog* dialog = shownProgressDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), "Calcul de ZOLK");
    QCOMPARE(dialog->labelText(), "Calcul en cours…");
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    auto* bar = dialog->findChild<QProgressBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->accessibleName(), "Progression du calcul");
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), "Annuler");
    m_script.fraction = 0.25;
    ZOLK_QTRY(QTRY_COMPARE(bar->text(), QStringLiteral("25\u00a0%")));
    QCOMPARE(dialog->maximum(), 1000);
    // Below the window, its title bar free to drag it by, and on the screen.
    const QRect titleBar(m_form->frameGeometry().topLeft(),
                         QPoint(m_form->frameGeometry().right(), m_form->geometry().top()));
    QVERIFY2(!dialog->frameGeometry().intersects(titleBar) && dialog->frameGeometry().top() >= m_form->geometry().top(),
             qPrintable(QStringLiteral("dialog at y %1, window client at y %2")
                            .arg(dialog->frameGeometry().top())
                            .arg(m_form->geometry().top())));
    QVERIFY(m_form->screen()->availableGeometry().contains(dialog->frameGeometry()));

    if (how == u"annuler") {
        QTest::mouseClick(cancel, Qt::LeftButton);
    } else if (how == u"escape in the dialog") {
        QVERIFY(QTest::qWaitForWindowActive(dialog)); // keys go to the active window
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (how == u"escape on the window") {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTest::keyClick(field("a"), Qt::Key_Escape);
    } else if (how == u"dialog closed") {
        dialog->close();
    } else if (how == u"window closed") {
        // The window stays closable with its progress window open.
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
    } else {
        m_script.done();
    }
    ZOLK_QTRY(QTRY_VERIFY(!m_form->isRunning()));
    QCOMPARE(m_script.stopped, how != u"run ends");
    ZOLK_QTRY(QTRY_VERIFY(!m_form->findChild<QProgressDialog*>()));
    QVERIFY2(!QApplication::overrideCursor(), "the busy cursor outlived the run");
    QVERIFY(!failureMessage());
    QCOMPARE(field("r")->text(), r);
    QCOMPARE(field("a")->text(), "1");
    QCOMPARE(field("b")->text(), "1000");
    if (how == u"window closed")
        return;

    // The next press waits its own delay again, and answers.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    type("a", QStringLiteral("12"));
    type("b", QStringLiteral("18"));
    startPress(QStringLiteral("click"));
    QCOMPARE(delay->interval(), 500);
    m_script.done();
    ZOLK_QTRY(QTRY_VERIFY(!m_form->isRunning()));
    QCOMPARE(field("r")->text(), "6");
}

void TestForm1::longDecimalRunCancelsThenAnswersRight()
{
    // 10^14 subtractions of 0.5, on the decimal path: hours, far longer than
    // the progress dialog's delay on the fastest machine.
    type("a", QStringLiteral("0.5"));
    type("b", QStringLiteral("50000000000000.5"));
    startPress(QStringLiteral("click"));
    QProgressDialog* dialog = shownProgressDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    ZOLK_QTRY(QTRY_VERIFY(!m_form->isRunning()));
    QCOMPARE(field("a")->text(), "0.5");
    QCOMPARE(field("b")->text(), "50000000000000.5");
    QCOMPARE(field("r")->text(), "Résultat");
    QVERIFY(!failureMessage());
    answersAQuickPair(QStringLiteral("click"));
}

void TestForm1::anotherWindowStartsAfresh()
{
    type("a", QStringLiteral("12"));
    type("b", QStringLiteral("18"));
    press(QStringLiteral("click"));
    m_form = std::make_unique<Form1>();
    QCOMPARE(field("a")->text(), "ZOLK 1");
    QCOMPARE(field("b")->text(), "ZOLK 2");
    QCOMPARE(field("r")->text(), "Résultat");
}

void TestForm1::messageShowsTitleAndLinesWhole_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("0 5") << "0"
                         << "5";
    QTest::newRow("1E20 3") << "1E20"
                            << "3";
    QTest::newRow("2,5 5") << "2,5"
                           << "5";
    QTest::newRow("beyond 15 digits") << "2.0000000000000004"
                                      << "1.0000000000000002";
}

void TestForm1::messageShowsTitleAndLinesWhole()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    type("a", a);
    type("b", b);
    press(QStringLiteral("click"));
    QDialog* box = failureMessage();
    QVERIFY(box);
    ZOLK_QTRY(QTRY_VERIFY(box->isVisible()));

    // Each line of the explanation on one line of the box.
    QLabel* info = messageLine(box, "detail");
    const QFontMetrics metrics(info->font());
    for (const QString& line : info->text().split(u'\n'))
        QVERIFY2(metrics.horizontalAdvance(line) <= info->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px for \"%2\" in %3 px")
                                .arg(metrics.horizontalAdvance(line))
                                .arg(line)
                                .arg(info->contentsRect().width())));
    // The title, with room for the title bar's icon and buttons.
    const QFontMetrics boxMetrics(box->font());
    QVERIFY2(box->width() >= boxMetrics.horizontalAdvance(box->windowTitle()) + 4 * boxMetrics.height(),
             qPrintable(QString::number(box->width())));
    QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    dismiss(box);
}

void TestForm1::focusGoesToTheFieldAtFault_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("field");
    QTest::newRow("a not a number") << "12abc"
                                    << "18"
                                    << "a";
    QTest::newRow("b not a number") << "18"
                                    << "12abc"
                                    << "b";
    QTest::newRow("a overflows") << "1E400"
                                 << "5"
                                 << "a";
    QTest::newRow("b overflows") << "5"
                                 << "-1E400"
                                 << "b";
    QTest::newRow("a zero") << "0"
                            << "5"
                            << "a";
    QTest::newRow("b negative") << "5"
                                << "-4"
                                << "b";
    QTest::newRow("too far apart") << "1"
                                   << "1E20"
                                   << "a";
    QTest::newRow("computed zero") << "2.0000000000000004"
                                   << "1.0000000000000002"
                                   << "a";
}

void TestForm1::focusGoesToTheFieldAtFault()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, field);
    type("a", a);
    type("b", b);
    child<QPushButton>("Trouver")->setFocus();
    press(QStringLiteral("click"));
    QDialog* box = failureMessage();
    QVERIFY(box);
    dismiss(box);
    QLineEdit* atFault = this->field(qPrintable(field));
    ZOLK_QTRY(QTRY_COMPARE(QApplication::focusWidget(), atFault));
    QCOMPARE(atFault->selectedText(), atFault->text());
}

void TestForm1::enterOnTheFocusedButtonPresses()
{
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        type("a", QStringLiteral("12"));
        type("b", QStringLiteral("18"));
        field("r")->setText(QStringLiteral("avant"));
        auto* trouver = child<QPushButton>("Trouver");
        trouver->setFocus();
        QSignalSpy clicks(trouver, &QPushButton::clicked);
        QTest::keyClick(trouver, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ZOLK_QTRY(QTRY_COMPARE(clicks.count(), 1));
        ZOLK_QTRY(QTRY_VERIFY(!m_form->isRunning()));
        QCOMPARE(field("r")->text(), "6");
    }
}

void TestForm1::longResultShowsItsStart_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("toolTip");
    const QString digits(1'000'000, u'7');
    // Forty digits are wider than r in any font; thirteen fit in some (Noto
    // Sans's digits are narrower than DejaVu Sans's).
    const QString forty(40, u'7');
    QTest::newRow("40 digits") << forty << forty << forty << forty;
    QTest::newRow("short") << "12"
                           << "18"
                           << "6"
                           << "";
    QTest::newRow("1 MB") << digits << digits << digits << QString(150, u'7') + u'…' + QString(150, u'7');
}

void TestForm1::longResultShowsItsStart()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, r);
    paste("a", a);
    paste("b", b);
    press(QStringLiteral("click"));
    QCOMPARE(field("r")->text(), r);
    QCOMPARE(field("r")->cursorPosition(), 0);
    // The row's data serves only if, in the font this test runs with, it is
    // as wide as the row says: too wide for r when a tip is expected.
    QFETCH(QString, toolTip);
    const int width = field("r")->fontMetrics().horizontalAdvance(r.left(1000));
    QVERIFY2(
        toolTip.isEmpty() == (width < field("r")->contentsRect().width()),
        qPrintable(QStringLiteral("%1 px of result in r's %2 px").arg(width).arg(field("r")->contentsRect().width())));
    QCOMPARE(field("r")->toolTip(), toolTip);
    // The tip tells the result; once the user edits r it no longer does.
    field("r")->setFocus();
    QTest::keyClick(field("r"), Qt::Key_End);
    QTest::keyClick(field("r"), Qt::Key_Backspace);
    QCOMPARE(field("r")->toolTip(), "");
}

void TestForm1::typedResultIsOverwritten()
{
    QLineEdit* r = field("r");
    r->setFocus();
    r->selectAll();
    QTest::keyClicks(r, QStringLiteral("tape a la main"));
    QCOMPARE(r->text(), "tape a la main");
    answersAQuickPair(QStringLiteral("click"));
}

void TestForm1::newResultIsAnnounced()
{
    auto* announcer = child<QWidget>("announcer");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QVERIFY2(!announcer->isVisible(), "nothing to announce before a press");
    answersAQuickPair(QStringLiteral("click"));
    QVERIFY(announcer->isVisible());
    QCOMPARE(accessible->text(QAccessible::Name), "Le ZOLK est : 6");
    // It takes no room and no focus: the window looks as it did.
    QCOMPARE(announcer->size(), QSize(0, 0));
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
