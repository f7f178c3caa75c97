// The main window remembers its size and position, the splitter between the
// SQL tabs and the result tabs, the current tabs, and the file type chosen
// last for the import, in a settings file of its own (never in
// tabulomat.ini). Restored before the window shows, kept on
// the available area of the screen it was on (or the primary one when that
// screen is gone); a first start keeps the designed layout.
#include "hlavni/hlavni.h"
#include "import/import_okno.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

#include <optional>

namespace {

const QString kSkupina = QStringLiteral("Okno");
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kSirka = QStringLiteral("sirka");
const QString kVyska = QStringLiteral("vyska");
const QString kMaximalizovane = QStringLiteral("maximalizovane");
const QString kDelitkoHorni = QStringLiteral("delitko_horni");
const QString kDelitkoDolni = QStringLiteral("delitko_dolni");
const QString kKartaSQL = QStringLiteral("karta_sql");
const QString kKartaVysledku = QStringLiteral("karta_vysledku");
const QString kSkupinaImportu = QStringLiteral("Import");
// The file type by its caption ("Text CSV (*.csv *.txt)"), so that a list
// with other types keeps it.
const QString kTypSouboru = QStringLiteral("typ_souboru");

QStringList typySouboruImportu()
{
    QStringList typy;
    const QStringList kusy = Timport::kFiltrSouboru.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < kusy.size(); i += 2)
        typy.append(kusy.at(i));
    return typy;
}

// A whole number of the settings, or nothing.
std::optional<int> cislo(const QSettings& s, const QString& klic)
{
    bool ok = false;
    const int n = s.value(klic).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The window's place (the frame's top left corner and the client size) moved
// and shrunk onto the available area; never smaller than nejmensi (then it
// starts at the area's top left corner).
QRect naPlose(QRect okno, const QRect& plocha, const QSize& nejmensi)
{
    const int sirka = qMax(nejmensi.width(), qMin(okno.width(), plocha.width()));
    const int vyska = qMax(nejmensi.height(), qMin(okno.height(), plocha.height()));
    const int x = qMax(plocha.left(), qMin(okno.x(), plocha.left() + plocha.width() - sirka));
    const int y = qMax(plocha.top(), qMin(okno.y(), plocha.top() + plocha.height() - vyska));
    return QRect(x, y, sirka, vyska);
}

} // namespace

void THlavni::Obnovit_StavOkna()
{
    if (m_souborStavu.isEmpty())
        return;
    QSettings s(m_souborStavu, QSettings::IniFormat);
    s.beginGroup(kSkupina);
    const auto x = cislo(s, kX), y = cislo(s, kY), sirka = cislo(s, kSirka), vyska = cislo(s, kVyska);
    if (x && y && sirka && vyska && *sirka > 0 && *vyska > 0) {
        const QRect ulozene(*x, *y, *sirka, *vyska);
        QScreen* obrazovka = QGuiApplication::screenAt(ulozene.center());
        if (!obrazovka)
            obrazovka = QGuiApplication::primaryScreen();
        const QRect r = obrazovka ? naPlose(ulozene, obrazovka->availableGeometry(), minimumSizeHint())
                                  : ulozene;
        resize(r.size());
        move(r.topLeft());
        if (s.value(kMaximalizovane).toBool())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    const auto horni = cislo(s, kDelitkoHorni), dolni = cislo(s, kDelitkoDolni);
    if (horni && dolni && *horni > 0 && *dolni > 0)
        Splitter1->setSizes({*horni, *dolni});
    const auto karta = [&s](QTabWidget* karty, const QString& klic) {
        const auto i = cislo(s, klic);
        if (i && *i >= 0 && *i < karty->count())
            karty->setCurrentIndex(*i);
    };
    karta(PageControlSQL, kKartaSQL);
    karta(PageControlTAB, kKartaVysledku);
    s.endGroup();
    const qsizetype typ = typySouboruImportu().indexOf(s.value(kSkupinaImportu + QLatin1Char('/') + kTypSouboru).toString());
    m_typSouboruImportu = typ >= 0 ? int(typ) + 1 : 1;
}

void THlavni::Ulozit_TypSouboruImportu()
{
    if (m_souborStavu.isEmpty())
        return;
    const QStringList typy = typySouboruImportu();
    if (m_typSouboruImportu < 1 || m_typSouboruImportu > typy.size())
        return;
    QSettings s(m_souborStavu, QSettings::IniFormat);
    s.setValue(kSkupinaImportu + QLatin1Char('/') + kTypSouboru, typy.at(m_typSouboruImportu - 1));
    s.sync();
}

void THlavni::Ulozit_StavOkna()
{
    if (m_souborStavu.isEmpty())
        return;
    QSettings s(m_souborStavu, QSettings::IniFormat);
    s.beginGroup(kSkupina);
    const bool maximalizovane = isMaximized() || isFullScreen();
    // A maximised window keeps the place it goes back to.
    const QRect normalni = normalGeometry();
    const QRect misto = maximalizovane && normalni.isValid() ? QRect(normalni.topLeft(), normalni.size())
                                                             : QRect(pos(), size());
    s.setValue(kX, misto.x());
    s.setValue(kY, misto.y());
    s.setValue(kSirka, misto.width());
    s.setValue(kVyska, misto.height());
    s.setValue(kMaximalizovane, maximalizovane);
    const QList<int> delitko = Splitter1->sizes();
    if (delitko.size() == 2 && delitko[0] > 0 && delitko[1] > 0) {
        s.setValue(kDelitkoHorni, delitko[0]);
        s.setValue(kDelitkoDolni, delitko[1]);
    }
    s.setValue(kKartaSQL, PageControlSQL->currentIndex());
    s.setValue(kKartaVysledku, PageControlTAB->currentIndex());
    s.endGroup();
    s.sync();
}
