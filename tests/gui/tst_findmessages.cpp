/*
 * Table-driven checks of the French failure messages. For each find status, culprit text and pass
 * count, findMessage must give the expected headline and detail. quotedText must put any text
 * inside guillemets with its direction isolated, which is why the culprit in each expected detail
 * sits between U+2068 and U+2069. The quoting also replaces control characters and cuts long texts
 * in the middle.
 */
#include "findmessages.h"

#include <QTest>

using zolk::FindStatus;

class TestFindMessages : public QObject
{
    Q_OBJECT

private slots:
    void headlines_data();
    void headlines();
    void quotedText_data();
    void quotedText();
};

void TestFindMessages::headlines_data()
{
    QTest::addColumn<FindStatus>("status");
    QTest::addColumn<QString>("culprit");
    QTest::addColumn<quint64>("passes");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("detail");

    QTest::newRow("12abc") << FindStatus::TypeMismatch << "12abc" << quint64(0) << "Incompatibilité de type"
                           << "« \u206812abc\u2069 » n'est pas un nombre.";
    QTest::newRow("2,5") << FindStatus::TypeMismatch << "2,5" << quint64(0) << "Incompatibilité de type"
                         << "« \u20682,5\u2069 » n'est pas un nombre.\n"
                            "Le séparateur décimal est le point : écrivez « \u20682.5\u2069 ».";
    // With two commas no decimal hint follows, unlike the 2,5 row above.
    QTest::newRow("1,2,3") << FindStatus::TypeMismatch << "1,2,3" << quint64(0) << "Incompatibilité de type"
                           << "« \u20681,2,3\u2069 » n'est pas un nombre.";
    QTest::newRow("1E400") << FindStatus::Overflow << "1E400" << quint64(0) << "Dépassement de capacité"
                           << "« \u20681E400\u2069 » dépasse les limites des nombres.";
    // An empty culprit: this detail quotes no text.
    QTest::newRow("not positive") << FindStatus::NotPositive << "" << quint64(0) << "Calcul impossible"
                                  << "Les deux nombres doivent être strictement positifs.";
    // Same status as the row above, but after 8 passes the detail blames too many significant
    // digits, since the zero came from the loop and not from the texts.
    QTest::newRow("zero after passes") << FindStatus::NotPositive << "" << quint64(8) << "Calcul impossible"
                                       << "Les nombres ont trop de chiffres significatifs pour être comparés exactement (15 au plus).";
    QTest::newRow("too far apart") << FindStatus::TooFarApart << "" << quint64(0) << "Calcul impossible"
                                   << "Les deux nombres sont trop éloignés l'un de l'autre.";
}

void TestFindMessages::headlines()
{
    QFETCH(FindStatus, status);
    QFETCH(QString, culprit);
    QFETCH(quint64, passes);
    const FindMessage message = findMessage(status, culprit, passes);
    QTEST(message.headline, "headline");
    QTEST(message.detail, "detail");
}

void TestFindMessages::quotedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
    // Tab and newline become spaces, so the quote stays on one line.
    QTest::newRow("tab and newline") << "a\tb\nc" << "a b c";
    // The explicit length of 4 keeps the NUL inside the string; NUL and bell each become U+FFFD.
    QTest::newRow("NUL and bell") << QString::fromUtf16(u"a\u0000b\u0007", 4) << "a\uFFFDb\uFFFD";
    QTest::newRow("markup stays text") << "<b>x</b>" << "<b>x</b>";
    // 100 digits show as the first 30, an ellipsis and the last 30; in the next row each emoji
    // counts as one of the 30 and stays whole.
    QTest::newRow("long") << QString(100, u'9') << QString(30, u'9') + "…" + QString(30, u'9');
    // An emoji is a surrogate pair: the cut never splits one.
    QTest::newRow("emoji at the cut") << QString(29, u'a') + "😀" + QString(40, u'b') + "😀" + QString(29, u'c')
                                      << QString(29, u'a') + "😀…" + QString(29, u'c');
}

void TestFindMessages::quotedText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The quote isolates the text's direction: U+2068 opens, U+2069 closes.
    QCOMPARE(::quotedText(text), QStringLiteral("« ") + QChar(0x2068) + shown + QChar(0x2069) + QStringLiteral(" »"));
}

// Runs without a GUI application: only strings are built, no widgets.
QTEST_GUILESS_MAIN(TestFindMessages)
#include "tst_findmessages.moc"
