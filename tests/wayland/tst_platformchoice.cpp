/*
 * Checks which Qt platform plugin the program asks for from the session's environment. choice_data
 * lists QT_QPA_PLATFORM, the session type, the Wayland display and the X display, with the value
 * chosenPlatform must give. An empty value means nothing is chosen. choosePlatformSetsTheVariable
 * then checks that choosePlatform writes QT_QPA_PLATFORM only while it is unset.
 */
#include "applicationsetup.h"

#include <QTest>

// The platform the program asks Qt for, from the session's variables.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    static void choice_data()
    {
        QTest::addColumn<QByteArray>("qtQpaPlatform");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("chosen");

        // With both a Wayland and an X display in a Wayland session, xcb comes first and wayland
        // is the fallback.
        QTest::newRow("Wayland session with Xwayland: X11 first")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland session without X: Wayland first")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray()
            << QByteArray("wayland;xcb");
        // The session type is matched without regard to case.
        QTest::newRow("session type in capitals")
            << QByteArray() << QByteArray("Wayland") << QByteArray() << QByteArray(":1") << QByteArray("xcb;wayland");
        QTest::newRow("a Wayland display with no session type")
            << QByteArray() << QByteArray() << QByteArray("wayland-1") << QByteArray() << QByteArray("wayland;xcb");
        // A QT_QPA_PLATFORM the user has set gives an empty choice, whatever the session holds.
        QTest::newRow("the user's own choice wins") << QByteArray("wayland") << QByteArray("wayland")
                                                    << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
        QTest::newRow("the user's choice of X11 too")
            << QByteArray("xcb") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray();
        QTest::newRow("X11 session: Qt's own choice")
            << QByteArray() << QByteArray("x11") << QByteArray() << QByteArray(":0") << QByteArray();
        QTest::newRow("no session at all")
            << QByteArray() << QByteArray("tty") << QByteArray() << QByteArray() << QByteArray();
    }

    static void choice()
    {
        QFETCH(QByteArray, qtQpaPlatform);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        // The brace list must follow the order of the input's fields, which here matches the order
        // of the columns.
        QCOMPARE(chosenPlatform({ qtQpaPlatform, sessionType, waylandDisplay, display }), chosen);
    }

    // choosePlatform writes what chosenPlatform says, and only then.
    static void choosePlatformSetsTheVariable()
    {
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("DISPLAY", ":0");
        // Unset first, so the first call has no user choice to keep and must write its own.
        qunsetenv("QT_QPA_PLATFORM");
        choosePlatform();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;wayland"));

        // A value already set must survive a second call unchanged.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        choosePlatform();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
