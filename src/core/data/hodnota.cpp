#include "data/hodnota.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

QString hex(QByteArrayView bajty)
{
    return QString::fromLatin1(bajty.toByteArray().toHex().toUpper());
}

// Dates and times as SQLite writes them: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]"
// (also with "T"), "HH:MM[:SS[.fff]]".
bool prectiDatumCas(const QString& text, QDate& datum, QTime& cas, bool& maDatum, bool& maCas)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(?:(\\d{4})-(\\d{2})-(\\d{2}))?(?:[ T]?(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?\\s*(?:Z|[+-]\\d{2}:\\d{2})?\\s*$"));
    const auto s = re.match(text);
    if (!s.hasMatch())
        return false;
    maDatum = !s.captured(1).isEmpty();
    maCas = !s.captured(4).isEmpty();
    if (!maDatum && !maCas)
        return false;
    if (maDatum) {
        datum = QDate(s.captured(1).toInt(), s.captured(2).toInt(), s.captured(3).toInt());
        if (!datum.isValid())
            return false;
    }
    if (maCas) {
        int ms = 0;
        if (!s.captured(7).isEmpty())
            ms = s.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
        cas = QTime(s.captured(4).toInt(), s.captured(5).toInt(),
                    s.captured(6).isEmpty() ? 0 : s.captured(6).toInt(), ms);
        if (!cas.isValid())
            return false;
    } else {
        cas = QTime(0, 0);
    }
    return true;
}

QString textDesetinny(double hodnota, const QLocale& mistni)
{
    QString t = QLocale::c().toString(hodnota, 'f', QLocale::FloatingPointShortest);
    t.replace(QLatin1Char('.'), mistni.decimalPoint());
    return t;
}

} // namespace

QString textRealneho(double hodnota, const QLocale& mistni)
{
    if (std::isnan(hodnota))
        return QStringLiteral("Nan");
    if (std::isinf(hodnota))
        return hodnota > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
    QString t = QString::number(hodnota, 'g', 15);
    const qsizetype e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantisa = t.left(e);
        QString exponent = t.mid(e + 1);
        const bool zaporny = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(0, exponent.startsWith(QLatin1Char('+')) || zaporny ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        t = mantisa + QLatin1Char('E') + (zaporny ? QStringLiteral("-") : QString()) + exponent;
    }
    t.replace(QLatin1Char('.'), mistni.decimalPoint());
    return t;
}

QString kratkyFormatData(const QLocale& mistni)
{
    QString f = mistni.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return f;
}

QString dlouhyFormatCasu(const QLocale& mistni)
{
    QString f = mistni.timeFormat(QLocale::LongFormat);
    // Drop the time zone ("t", "tt", "ttt", "tttt") and what separates it.
    f.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?\\s*")));
    return f.trimmed();
}

QString oddelovacCasu(const QLocale& mistni)
{
    const QString f = mistni.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression re(QStringLiteral("[hH]+([^hHm]+)m"));
    const auto s = re.match(f);
    return s.hasMatch() ? s.captured(1) : QStringLiteral(":");
}

QString casoveRazitko(const QDateTime& kdy, const QLocale& mistni)
{
    const QString o = oddelovacCasu(mistni);
    const QDate d = kdy.date();
    const QTime t = kdy.time();
    return QStringLiteral("-- %1-%2-%3 %4%5%6%7%8.%9")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour())
        .arg(o)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(o)
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString textHodnoty(const SadaVysledku& sada, qint64 radek, int sloupec, const QLocale& mistni)
{
    const int ulozeni = sada.typHodnoty(radek, sloupec);
    if (ulozeni == SQLITE_NULL)
        return {};
    if (ulozeni == SQLITE_BLOB)
        return hex(sada.bajty(radek, sloupec));
    const TypPole typ = sada.pole(sloupec).typ;
    using enum TypPole;
    switch (typ) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
        if (ulozeni == SQLITE_INTEGER)
            return QString::number(sada.cislo(radek, sloupec));
        if (ulozeni == SQLITE_FLOAT)
            return textRealneho(sada.realne(radek, sloupec), mistni);
        break;
    case ftFloat:
    case ftCurrency:
        if (ulozeni == SQLITE_INTEGER)
            return textRealneho(double(sada.cislo(radek, sloupec)), mistni);
        if (ulozeni == SQLITE_FLOAT)
            return textRealneho(sada.realne(radek, sloupec), mistni);
        break;
    case ftBCD:
    case ftFMTBcd:
        if (ulozeni == SQLITE_INTEGER)
            return QString::number(sada.cislo(radek, sloupec));
        if (ulozeni == SQLITE_FLOAT)
            return textDesetinny(sada.realne(radek, sloupec), mistni);
        break;
    case ftBoolean:
        if (ulozeni == SQLITE_INTEGER)
            return sada.cislo(radek, sloupec) != 0 ? QStringLiteral("True") : QStringLiteral("False");
        if (ulozeni == SQLITE_FLOAT)
            return sada.realne(radek, sloupec) != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (ulozeni == SQLITE_TEXT) {
            QDate d;
            QTime t;
            bool maDatum = false, maCas = false;
            const QString text = sada.surovyText(radek, sloupec);
            if (!prectiDatumCas(text, d, t, maDatum, maCas))
                return text;
            if (typ == ftTime)
                return mistni.toString(t, dlouhyFormatCasu(mistni));
            if (!maDatum)
                return text;
            QString v = mistni.toString(d, kratkyFormatData(mistni));
            if (typ == ftDateTime && (t.hour() != 0 || t.minute() != 0 || t.second() != 0))
                v += QLatin1Char(' ') + mistni.toString(t, dlouhyFormatCasu(mistni));
            return v;
        }
        break;
    default:
        break;
    }
    if (ulozeni == SQLITE_FLOAT)
        return textRealneho(sada.realne(radek, sloupec), mistni);
    return sada.surovyText(radek, sloupec);
}
