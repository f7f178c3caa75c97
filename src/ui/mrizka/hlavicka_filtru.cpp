/*
 * Puts one QLineEdit under each section of a horizontal header to act as column filters.
 * postavPole keeps the parallel vectors m_pole, m_pouzite, m_chyby and m_nabidky at the section
 * count, so index i refers to the same column in all of them. updateGeometries reserves the height
 * of the edits as a bottom viewport margin, and rozmistiPole places each edit under its section.
 * Finishing an edit emits filtrZmenen, while potvrdFiltry copies the texts into m_pouzite, which
 * Escape restores. An arrow on each edit opens a per-column operator menu that rewrites the text
 * around its operand.
 */
#include "mrizka/hlavicka_filtru.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace {

// The operators the menu offers: what it says and what it puts in the field
// ("" leaves the text to be contained, ".." makes a range from the text,
// "/" a regular expression of it).
struct Operator {
    const char16_t* popis;
    const char* vlozit;
};
// The order of the entries is the order of the menu items.
constexpr Operator kOperatory[] = {
    {u"text: obsahuje ho (velikost písmen ani diakritika nerozhoduje)", ""},
    {u"=x: rovná se", "="},
    {u"<>x: nerovná se", "<>"},
    {u"<x: menší než", "<"},
    {u"<=x: nejvýše", "<="},
    {u">x: větší než", ">"},
    {u">=x: nejméně", ">="},
    {u"x..y: od x do y včetně", ".."},
    {u"=NULL: je NULL", "=NULL"},
    {u"<>NULL: není NULL", "<>NULL"},
    {u"='': prázdný text", "=''"},
    {u"/výraz/: regulární výraz (/výraz/i: velikost písmen nerozhoduje)", "/"},
};

// What a field holds without its operator: the value the user typed.
QString operand(QString t)
{
    // Examples: "/ab/i" and "/ab/" give "ab"; ">= 5" gives "5"; "=NULL" and "=''" give ""; "3..7"
    // gives "3"; "abc" stays "abc". A lone "/", or "/x" with no closing slash, falls through and
    // is returned unchanged.
    t = t.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('/'))) {
        if (t.endsWith(QLatin1String("/i")) && t.size() >= 3)
            return t.mid(1, t.size() - 3);
        if (t.endsWith(QLatin1Char('/')))
            return t.mid(1, t.size() - 2);
    }
    // The two-character operators come first so that "<=5" is not read as "<" followed by "=5".
    for (const char* o : {"<=", ">=", "<>", "!=", "=", "<", ">"})
        if (t.startsWith(QLatin1String(o))) {
            t = t.mid(qsizetype(qstrlen(o))).trimmed();
            if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 || t == QLatin1String("''"))
                return {};
            return t;
        }
    const qsizetype rozsah = t.indexOf(QLatin1String(".."));
    // A positive index is required, so "..5" is not taken as a range and is returned whole.
    if (rozsah > 0)
        return t.left(rozsah).trimmed();
    return t;
}

} // namespace

HlavickaFiltru::HlavickaFiltru(QWidget* rodic) : QHeaderView(Qt::Horizontal, rodic)
{
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { postavPole(); });
    connect(this, &QHeaderView::sectionResized, this, &HlavickaFiltru::rozmistiPole);
    connect(this, &QHeaderView::sectionMoved, this, &HlavickaFiltru::rozmistiPole);
    // sectionClicked carries no modifiers, so Ctrl is read from the state that the mouse handlers
    // store.
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int sekce) { emit klikNaSloupec(sekce, m_modifikatory.testFlag(Qt::ControlModifier)); });
}

QLineEdit* HlavickaFiltru::pole(int sloupec) const
{
    return sloupec >= 0 && sloupec < pocetPoli() ? m_pole[size_t(sloupec)] : nullptr;
}

QString HlavickaFiltru::textFiltru(int sloupec) const
{
    const QLineEdit* p = pole(sloupec);
    return p ? p->text() : QString();
}

// The texts are recorded as the conditions in use, and Escape in an edit goes back to them.
void HlavickaFiltru::potvrdFiltry()
{
    for (int i = 0; i < pocetPoli(); ++i)
        m_pouzite[size_t(i)] = m_pole[size_t(i)]->text();
}

QString HlavickaFiltru::pouzityText(int sloupec) const
{
    return sloupec >= 0 && sloupec < pocetPoli() ? m_pouzite[size_t(sloupec)] : QString();
}

void HlavickaFiltru::vymazFiltry()
{
    for (int i = 0; i < pocetPoli(); ++i) {
        m_pole[size_t(i)]->clear();
        m_pouzite[size_t(i)].clear();
        oznacChybu(i, {});
    }
}

QString HlavickaFiltru::vychoziNapoveda(int sloupec) const
{
    return QStringLiteral("Filtr sloupce „%1“: text, který hodnota obsahuje, nebo podmínka "
                          "(=x, <>x, <x, <=x, >x, >=x, x..y, =NULL, <>NULL, ='', /výraz/); Enter ho použije.")
        .arg(model() ? model()->headerData(sloupec, Qt::Horizontal, Qt::EditRole).toString() : QString());
}

void HlavickaFiltru::oznacChybu(int sloupec, const QString& duvod)
{
    QLineEdit* p = pole(sloupec);
    // An unchanged reason returns early. An empty reason restores the default palette and the
    // usual help text, while a non-empty one tints the base of the standard palette light red and
    // becomes the tooltip.
    if (!p || m_chyby[size_t(sloupec)] == duvod)
        return;
    m_chyby[size_t(sloupec)] = duvod;
    QPalette paleta = p->style()->standardPalette();
    if (!duvod.isEmpty())
        paleta.setColor(QPalette::Base, QColor(255, 214, 214));
    p->setPalette(duvod.isEmpty() ? QPalette() : paleta);
    p->setToolTip(duvod.isEmpty() ? vychoziNapoveda(sloupec) : duvod);
    p->setAccessibleDescription(duvod);
}

QString HlavickaFiltru::chyba(int sloupec) const
{
    return sloupec >= 0 && sloupec < pocetPoli() ? m_chyby[size_t(sloupec)] : QString();
}

void HlavickaFiltru::postavPole()
{
    const int pocet = count();
    while (pocetPoli() > pocet) {
        // Deleting the edit also deletes its cached menu, because the menu's parent is the edit.
        delete m_pole.back();
        m_pole.pop_back();
        m_pouzite.pop_back();
        m_chyby.pop_back();
        m_nabidky.pop_back();
    }
    while (pocetPoli() < pocet) {
        const int i = pocetPoli();
        auto* p = new QLineEdit(this);
        p->setObjectName(QStringLiteral("E_Filtr%1").arg(i + 1));
        p->setPlaceholderText(QStringLiteral("Filtr"));
        p->setClearButtonEnabled(false);
        p->installEventFilter(this);
        QAction* operatory = p->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        operatory->setObjectName(QStringLiteral("Akce_OperatoryFiltru"));
        operatory->setToolTip(QStringLiteral("Podmínky filtru"));
        // The column index is captured by value and the edit is looked up again when the action
        // fires.
        connect(operatory, &QAction::triggered, this, [this, i] {
            if (QLineEdit* e = pole(i))
                nabidkaOperatoru(i)->popup(e->mapToGlobal(QPoint(0, e->height())));
        });
        connect(p, &QLineEdit::editingFinished, this, &HlavickaFiltru::filtrZmenen);
        m_pole.push_back(p);
        m_pouzite.emplace_back();
        m_chyby.emplace_back();
        m_nabidky.push_back(nullptr);
        p->show();
    }
    // geometriesChanged lets the view lay itself out again, since the first edit makes the header
    // taller.
    popisPole();
    updateGeometries();
    emit geometriesChanged();
}

void HlavickaFiltru::popisPole()
{
    for (int i = 0; i < pocetPoli(); ++i) {
        QLineEdit* p = m_pole[size_t(i)];
        const QString jmeno = model() ? model()->headerData(i, Qt::Horizontal, Qt::EditRole).toString() : QString();
        p->setAccessibleName(QStringLiteral("Filtr sloupce %1").arg(jmeno));
        // The default tooltip is set only where no error is shown, so the error text stays
        // visible.
        if (m_chyby[size_t(i)].isEmpty())
            p->setToolTip(vychoziNapoveda(i));
    }
}

void HlavickaFiltru::setModel(QAbstractItemModel* model)
{
    // All connections from the old model to this header are removed before the base class switches
    // models, so popisPole no longer follows a model that is no longer shown.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &HlavickaFiltru::popisPole);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &HlavickaFiltru::popisPole);
    }
    popisPole();
}

QMenu* HlavickaFiltru::nabidkaOperatoru(int sloupec)
{
    QLineEdit* p = pole(sloupec);
    if (!p)
        return nullptr;
    // The menu is built on first use and cached per column. Actions added through pridejDoNabidky
    // later reach only the menus that have not yet been built.
    QMenu*& nabidka = m_nabidky[size_t(sloupec)];
    if (nabidka)
        return nabidka;
    nabidka = new QMenu(p);
    nabidka->setObjectName(QStringLiteral("PMenu_Filtr"));
    for (const Operator& o : kOperatory) {
        QAction* a = nabidka->addAction(QString::fromUtf16(o.popis));
        const QString vlozit = QString::fromLatin1(o.vlozit);
        connect(a, &QAction::triggered, this, [this, sloupec, vlozit] { vlozOperator(sloupec, vlozit); });
    }
    if (!m_prikazy.isEmpty()) {
        nabidka->addSeparator();
        nabidka->addActions(m_prikazy);
    }
    return nabidka;
}

void HlavickaFiltru::pridejDoNabidky(QAction* akce)
{
    m_prikazy.append(akce);
}

// Examples: with "5" in the field, "<=" gives "<=5" and emits at once; ".." gives "5.." and waits
// for the upper bound; "/" gives "/5/" with the cursor before the closing slash. With ">=3" in the
// field, "=" gives "=3". On an empty field, "<" gives "<" and emits nothing.
void HlavickaFiltru::vlozOperator(int sloupec, const QString& operatorText)
{
    QLineEdit* p = pole(sloupec);
    if (!p)
        return;
    const QString hodnota = operand(p->text());
    bool uplna = !hodnota.isEmpty();
    QString text;
    int kurzor = -1;
    if (operatorText == QLatin1String("=NULL") || operatorText == QLatin1String("<>NULL")
        || operatorText == QLatin1String("=''")) {
        text = operatorText;
        uplna = true;
    } else if (operatorText == QLatin1String("..")) {
        text = hodnota + QLatin1String("..");
        uplna = false;
    } else if (operatorText == QLatin1String("/")) {
        text = QLatin1Char('/') + hodnota + QLatin1Char('/');
        kurzor = int(text.size()) - 1;
    } else {
        text = operatorText + hodnota;
    }
    p->setText(text);
    p->setFocus(Qt::PopupFocusReason);
    p->setCursorPosition(kurzor >= 0 ? kurzor : int(text.size()));
    if (uplna)
        emit filtrZmenen();
}

int HlavickaFiltru::vyskaPole() const
{
    // With no columns the height is zero, so no margin is reserved.
    return m_pole.empty() ? 0 : m_pole.front()->sizeHint().height();
}

QSize HlavickaFiltru::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() + vyskaPole());
    return s;
}

void HlavickaFiltru::updateGeometries()
{
    const int vyska = vyskaPole();
    // The margin is set only when it changes. It is the strip under the titles where rozmistiPole
    // places the edits.
    if (viewportMargins().bottom() != vyska)
        setViewportMargins(0, 0, 0, vyska);
    QHeaderView::updateGeometries();
    rozmistiPole();
}

void HlavickaFiltru::rozmistiPole()
{
    const int vyska = vyskaPole();
    const QRect v = viewport()->geometry();
    for (int i = 0; i < pocetPoli(); ++i) {
        QLineEdit* p = m_pole[size_t(i)];
        if (i >= count() || isSectionHidden(i)) {
            p->hide();
            continue;
        }
        // The edits sit just below the viewport. sectionViewportPosition already includes the
        // scroll offset, so each edit follows its section.
        p->setGeometry(v.x() + sectionViewportPosition(i), v.bottom() + 1, sectionSize(i), vyska);
        p->show();
    }
}

void HlavickaFiltru::mousePressEvent(QMouseEvent* udalost)
{
    m_modifikatory = udalost->modifiers();
    if (udalost->button() == Qt::LeftButton)
        emit stisknutiTitulku();
    QHeaderView::mousePressEvent(udalost);
}

void HlavickaFiltru::mouseReleaseEvent(QMouseEvent* udalost)
{
    // QHeaderView emits sectionClicked during release, so the modifiers are stored before the base
    // call for the lambda in the constructor to read.
    m_modifikatory = udalost->modifiers();
    QHeaderView::mouseReleaseEvent(udalost);
}

bool HlavickaFiltru::eventFilter(QObject* objekt, QEvent* udalost)
{
    // Escape is consumed only for the filter edits; every other event goes to the base filter.
    if (udalost->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Escape) {
        for (int i = 0; i < pocetPoli(); ++i)
            if (m_pole[size_t(i)] == objekt) {
                // Back to the condition in use, and to the grid.
                m_pole[size_t(i)]->setText(m_pouzite[size_t(i)]);
                if (parentWidget())
                    parentWidget()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
    }
    return QHeaderView::eventFilter(objekt, udalost);
}

HlavickaFiltru* pridejFiltryMrizky(QTableView* mrizka)
{
    const QHeaderView* puvodni = mrizka->horizontalHeader();
    auto* hlavicka = new HlavickaFiltru(mrizka);
    hlavicka->setObjectName(QStringLiteral("DBGrid1_Hlavicka"));
    // The default section size and section highlighting are copied from the header being replaced,
    // so the grid keeps its look.
    hlavicka->setDefaultSectionSize(puvodni->defaultSectionSize());
    hlavicka->setHighlightSections(puvodni->highlightSections());
    hlavicka->setSectionResizeMode(QHeaderView::Interactive);
    mrizka->setHorizontalHeader(hlavicka);
    // After the grid's own connection, which moves the titles first.
    QObject::connect(mrizka->horizontalScrollBar(), &QScrollBar::valueChanged, hlavicka, &HlavickaFiltru::rozmistiPole);
    return hlavicka;
}
