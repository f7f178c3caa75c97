/*
 * Builds the About box by hand, with each label placed at fixed coordinates, a white background
 * and a fixed size worked out from the row count. TOdkaz is the clickable home-page label, which
 * opens its own text. Okno_OProgramu builds the box, centres it on its owner, runs it modally and
 * deletes it afterwards.
 */
#include "dialogy/o_programu.h"

#include "dialogy/dialogy.h"

#include "app/udaje_programu.h"

#include <QDate>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {

// The window width also caps the width of the link label.
constexpr int kSirka = 500;
constexpr int kLevyOkraj = 48;
constexpr int kOdsazeniHodnot = 140;
constexpr int kRadek = 24;

// The home-page link: maroon, underlined, a hand pointer; the underline goes
// while the mouse pointer is over it, and a click opens the label's own text.
class TOdkaz : public QLabel {
public:
    TOdkaz(const QString& adresa, QWidget* rodic) : QLabel(adresa, rodic)
    {
        setCursor(Qt::PointingHandCursor);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        setPalette(p);
        // The link starts underlined; enterEvent and leaveEvent switch the underline off and back
        // on.
        podtrzeni(true);
        setToolTip(adresa);
    }

protected:
    void enterEvent(QEnterEvent* udalost) override
    {
        podtrzeni(false);
        QLabel::enterEvent(udalost);
    }
    void leaveEvent(QEvent* udalost) override
    {
        podtrzeni(true);
        QLabel::leaveEvent(udalost);
    }
    void mouseReleaseEvent(QMouseEvent* udalost) override
    {
        // The address opens only when the left button is released inside the label, so moving the
        // pointer off before releasing opens nothing.
        if (udalost->button() == Qt::LeftButton && rect().contains(udalost->position().toPoint()))
            Otevri_URL(text());
        QLabel::mouseReleaseEvent(udalost);
    }

private:
    void podtrzeni(bool ano)
    {
        QFont f = font();
        f.setUnderline(ano);
        setFont(f);
    }
};

// There is no layout, so each label is moved to its place and sized to its text.
QLabel* popisek(QDialog* okno, const char* jmeno, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, okno);
    l->setObjectName(QLatin1String(jmeno));
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

QDialog* Vytvorit_OknoOProgramu(const QString& titulek, const QString& verze,
                                const QString& licence, const QString& domovskaStranka,
                                QWidget* rodic)
{
    // The year given to Text_Prav is never below 2024, even when the system clock is set earlier.
    const int rok = qMax(QDate::currentDate().year(), 2024);

    auto* okno = new QDialog(rodic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    okno->setObjectName(QStringLiteral("OknoOProgramu"));
    okno->setWindowTitle(QStringLiteral("O programu"));
    QPalette p = okno->palette();
    p.setColor(QPalette::Window, Qt::white);
    okno->setPalette(p);
    // Without auto-fill the white Window colour would not be painted behind the labels.
    okno->setAutoFillBackground(true);

    QLabel* nadpis = popisek(okno, "La_Titul", titulek, kLevyOkraj, 16);
    QFont f = nadpis->font();
    f.setPointSize(24);
    f.setBold(true);
    f.setItalic(true);
    nadpis->setFont(f);
    QPalette pn = nadpis->palette();
    pn.setColor(QPalette::WindowText, QColor(0, 0, 128));
    nadpis->setPalette(pn);
    // The title is sized again because popisek fitted it to the old font.
    nadpis->adjustSize();

    // Rows 24 pixels apart from 72: captions at 48, values 140 further right.
    const int x2 = kLevyOkraj + kOdsazeniHodnot;
    // The rows fall at y = 72, 96, 120, 144, 168 and 192, and y ends at 216; the button goes to y
    // 236 and the window is 500 × 285.
    int y = 72;
    popisek(okno, "La_VerzeProgramu", QStringLiteral("Verze programu:"), kLevyOkraj, y);
    popisek(okno, "La_CisloVerze", verze, x2, y);
    y += kRadek;
    popisek(okno, "La_Licence", licence, kLevyOkraj, y);
    y += kRadek;
    popisek(okno, "La_AutorProgramu", QStringLiteral("Autor programu:"), kLevyOkraj, y);
    popisek(okno, "La_Autor", Autor_Programu(), x2, y);
    y += kRadek;
    popisek(okno, "La_HotLine", QStringLiteral("HotLine:"), kLevyOkraj, y);
    popisek(okno, "La_Telefon", Telefon_Podpory(), x2, y);
    y += kRadek;
    popisek(okno, "La_Prava", Text_Prav(rok), kLevyOkraj, y);
    y += kRadek;
    popisek(okno, "La_DomovskaStranka", QStringLiteral("Domovská stránka:"), kLevyOkraj, y);
    auto* odkaz = new TOdkaz(domovskaStranka, okno);
    odkaz->setObjectName(QStringLiteral("La_URL"));
    odkaz->move(x2, y);
    odkaz->adjustSize();
    // A long address is cut at the window's edge; its tool tip shows it whole.
    odkaz->resize(qMin(odkaz->width(), kSirka - x2 - 8), odkaz->height());
    y += kRadek;

    auto* ok = new QPushButton(QStringLiteral("Ok"), okno);
    ok->setObjectName(QStringLiteral("Tl_Ok"));
    // The button spans x 380 to 455, 45 pixels from the right edge.
    ok->setGeometry(380, y + 20, 75, 25);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, okno, &QDialog::accept);
    // Esc closes the box as well: QDialog rejects on Esc.

    okno->setFixedSize(kSirka, y + 69);
    return okno;
}

void Okno_OProgramu(const QString& titulek, const QString& verze, const QString& licence,
                    const QString& domovskaStranka, QWidget* rodic)
{
    // The unique_ptr deletes the dialog once exec returns, even though rodic is also its Qt
    // parent.
    std::unique_ptr<QDialog> okno(Vytvorit_OknoOProgramu(titulek, verze, licence, domovskaStranka, rodic));
    if (rodic)
        okno->move(rodic->frameGeometry().center() - okno->rect().center());
    okno->exec();
}
