#include "findmessages.h"

#include "numbers.h"

namespace {

constexpr qsizetype kQuotedEnds = 30; // characters kept at each end of a long text

QString visible(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            result += u' ';
        else if (c.category() == QChar::Other_Control)
            result += QChar(QChar::ReplacementCharacter);
        else
            result += c;
    }
    return result;
}

// Where to cut near `position` without splitting a surrogate pair.
qsizetype cutAt(const QString& text, qsizetype position)
{
    return text.at(position).isLowSurrogate() ? position + 1 : position;
}

// With a comma in place of the point, would the text be a number?
bool isNumberWithComma(const QString& text)
{
    if (!text.contains(u','))
        return false;
    QString withPoint = text;
    withPoint.replace(u',', u'.');
    return static_cast<bool>(zolk::convertStrict(withPoint.toStdString()));
}

} // namespace

QString quotedText(const QString& text)
{
    QString shown = text;
    if (shown.size() > 2 * kQuotedEnds + 1) {
        const qsizetype head = cutAt(shown, kQuotedEnds);
        const qsizetype tail = cutAt(shown, shown.size() - kQuotedEnds);
        shown = shown.left(head) + QStringLiteral("…") + shown.mid(tail);
    }
    // U+2068 and U+2069 isolate the text's direction from the sentence's.
    return QStringLiteral("« \u2068") + visible(shown) + QStringLiteral("\u2069 »");
}

FindMessage findMessage(zolk::FindStatus status, const QString& culprit, std::uint64_t passes)
{
    using zolk::FindStatus;
    switch (status) {
    case FindStatus::TypeMismatch: {
        QString detail = QStringLiteral("%1 n'est pas un nombre.").arg(quotedText(culprit));
        if (isNumberWithComma(culprit))
            detail += QStringLiteral("\nLe séparateur décimal est le point : écrivez %1.")
                          .arg(quotedText(QString(culprit).replace(u',', u'.')));
        return {QStringLiteral("Incompatibilité de type"), detail};
    }
    case FindStatus::Overflow:
        return {QStringLiteral("Dépassement de capacité"),
            QStringLiteral("%1 dépasse les limites des nombres.").arg(quotedText(culprit))};
    case FindStatus::NotPositive:
        // A non-positive number typed by the user stops the first pass. Later,
        // a working value reaches zero only when a text with more than 15
        // significant digits was compared with a value read at 15 digits.
        if (passes > 0)
            return {QStringLiteral("Calcul impossible"),
                QStringLiteral("Les nombres ont trop de chiffres significatifs pour être comparés exactement (15 au plus).")};
        return {QStringLiteral("Calcul impossible"), QStringLiteral("Les deux nombres doivent être strictement positifs.")};
    case FindStatus::TooFarApart:
        return {QStringLiteral("Calcul impossible"), QStringLiteral("Les deux nombres sont trop éloignés l'un de l'autre.")};
    case FindStatus::OutOfMemory:
        return {QStringLiteral("Mémoire insuffisante"), QStringLiteral("Le calcul demande plus de mémoire qu'il n'y en a.")};
    case FindStatus::Found:
    case FindStatus::Stopped:
        break;
    }
    return {};
}
