/*
 * Shows the command history in a searchable, read-only table with a preview of the whole statement
 * below it. The dialog keeps its own copy of the entries; the model reads that copy by reference
 * and holds only the indices of the entries the search left, one per row. hledej replaces those
 * indices from hledejVHistorii and selects the first row; ukazVybrany then fills the preview, the
 * truncation note and the button states. zvol stores the choice and the text and accepts, so the
 * caller reads volba() and text() after exec.
 */
#include "dialogy/historie_prikazu_okno.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// The entries that the search left, as rows.
class ModelHistoriePrikazu : public QAbstractTableModel {
public:
    // The list is held by reference, so it must outlive the model: here it is the dialog's own
    // member, set before the model is made, and the model is the dialog's child.
    ModelHistoriePrikazu(const QList<PrikazHistorie>& historie, QObject* rodic)
        : QAbstractTableModel(rodic), m_historie(historie)
    {
    }

    // The whole row set changes at once, so the model is reset rather than told of single rows;
    // views lose their current index and hledej sets it again.
    void nastav(QList<int> radky)
    {
        beginResetModel();
        m_radky = std::move(radky);
        endResetModel();
    }
    // The entry of a row, or -1.
    int zaznam(int radek) const { return radek >= 0 && radek < m_radky.size() ? m_radky[radek] : -1; }

    // A flat table: no item has children.
    int rowCount(const QModelIndex& rodic = {}) const override { return rodic.isValid() ? 0 : int(m_radky.size()); }
    int columnCount(const QModelIndex& rodic = {}) const override { return rodic.isValid() ? 0 : 4; }

    QVariant headerData(int sekce, Qt::Orientation smer, int role) const override
    {
        if (smer != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (sekce) {
        case 0: return QStringLiteral("Čas");
        case 1: return QStringLiteral("Trvání");
        case 2: return QStringLiteral("Výsledek");
        default: return QStringLiteral("Příkaz");
        }
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row outside the search result gives -1 and so an empty value; the tool tip returns the
        // same text as the cell, so a cut-off cell can be read whole.
        const int i = zaznam(index.row());
        if (i < 0 || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        const PrikazHistorie& p = m_historie[i];
        const QLocale mistni;
        switch (index.column()) {
        case 0: return mistni.toString(p.cas.toLocalTime(), QLocale::ShortFormat);
        // The count is grouped by the locale, e.g. 1234 becomes "1,234 ms" in an English locale.
        case 1: return QStringLiteral("%1 ms").arg(mistni.toString(p.ms));
        case 2: return vysledekPrikazu(p);
        default: {
            // The first line of the statement, and a mark when more follows.
            QString text = p.text.trimmed();
            // Example: "SELECT 1\nFROM t" gives konec 8 and shows "SELECT 1 …"; a single line of
            // 500 characters shows its first 300 and the mark; exactly 300 characters with no
            // newline get no mark.
            const qsizetype konec = text.indexOf(QLatin1Char('\n'));
            const bool dal = konec >= 0 || text.size() > 300;
            text = text.left(qMin(konec < 0 ? text.size() : konec, qsizetype(300))).trimmed();
            return dal ? text + QStringLiteral(" …") : text;
        }
        }
    }

private:
    const QList<PrikazHistorie>& m_historie;
    QList<int> m_radky;
};

OknoHistoriePrikazu::OknoHistoriePrikazu(QList<PrikazHistorie> historie, QWidget* rodic)
    : QDialog(rodic), m_historie(std::move(historie))
{
    setObjectName(QStringLiteral("HistoriePrikazu"));
    setWindowTitle(QStringLiteral("Historie příkazů"));
    resize(780, 500);
    auto* svisle = new QVBoxLayout(this);

    auto* radekHledani = new QHBoxLayout;
    auto* popis = new QLabel(QStringLiteral("Hledat:"), this);
    Ed_Hledat = new QLineEdit(this);
    Ed_Hledat->setObjectName(QStringLiteral("Ed_Hledat"));
    Ed_Hledat->setClearButtonEnabled(true);
    Ed_Hledat->setPlaceholderText(QStringLiteral("slova z příkazu"));
    popis->setBuddy(Ed_Hledat);
    La_Pocet = new QLabel(this);
    La_Pocet->setObjectName(QStringLiteral("La_Pocet"));
    radekHledani->addWidget(popis);
    radekHledani->addWidget(Ed_Hledat, 1);
    radekHledani->addWidget(La_Pocet);
    svisle->addLayout(radekHledani);

    auto* delitko = new QSplitter(Qt::Vertical, this);
    m_model = new ModelHistoriePrikazu(m_historie, this);
    Seznam = new QTableView(delitko);
    Seznam->setObjectName(QStringLiteral("Seznam"));
    Seznam->setModel(m_model);
    Seznam->setSelectionBehavior(QAbstractItemView::SelectRows);
    Seznam->setSelectionMode(QAbstractItemView::SingleSelection);
    Seznam->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Seznam->setWordWrap(false);
    Seznam->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels; the first three columns have fixed widths and the
    // statement column takes the rest.
    Seznam->verticalHeader()->setDefaultSectionSize(Seznam->fontMetrics().height() + 6);
    Seznam->horizontalHeader()->setStretchLastSection(true);
    Seznam->setColumnWidth(0, 130);
    Seznam->setColumnWidth(1, 70);
    Seznam->setColumnWidth(2, 150);
    auto* dole = new QWidget(delitko);
    auto* nahled = new QVBoxLayout(dole);
    nahled->setContentsMargins(0, 0, 0, 0);
    La_Poznamka = new QLabel(dole);
    La_Poznamka->setObjectName(QStringLiteral("La_Poznamka"));
    La_Poznamka->setWordWrap(true);
    La_Poznamka->hide();
    Nahled = new QPlainTextEdit(dole);
    Nahled->setObjectName(QStringLiteral("Nahled"));
    Nahled->setReadOnly(true);
    Nahled->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The preview takes focus only by a click, so Tab moves between the search field, the list and
    // the buttons.
    Nahled->setFocusPolicy(Qt::ClickFocus);
    nahled->addWidget(La_Poznamka);
    nahled->addWidget(Nahled);
    delitko->addWidget(Seznam);
    delitko->addWidget(dole);
    delitko->setSizes({300, 150});
    svisle->addWidget(delitko, 1);

    auto* tlacitka = new QHBoxLayout;
    Tl_Vlozit = new QPushButton(QStringLiteral("Vložit do editoru"), this);
    Tl_Vlozit->setObjectName(QStringLiteral("Tl_Vlozit"));
    Tl_Vlozit->setToolTip(QStringLiteral("Vložit vybraný příkaz do aktivního editoru (Enter)"));
    Tl_Spustit = new QPushButton(QStringLiteral("Spustit"), this);
    Tl_Spustit->setObjectName(QStringLiteral("Tl_Spustit"));
    Tl_Spustit->setToolTip(QStringLiteral("Vložit vybraný příkaz do aktivního editoru a spustit ho (F9)"));
    Tl_Zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    Tl_Zavrit->setObjectName(QStringLiteral("Tl_Zavrit"));
    // With no auto-default button, Enter presses no button; the event filter turns it into
    // "Vložit" instead.
    for (QPushButton* t : {Tl_Vlozit, Tl_Spustit, Tl_Zavrit})
        t->setAutoDefault(false);
    tlacitka->addStretch(1);
    tlacitka->addWidget(Tl_Vlozit);
    tlacitka->addWidget(Tl_Spustit);
    tlacitka->addWidget(Tl_Zavrit);
    svisle->addLayout(tlacitka);

    // Each change in the search field filters the list again at once.
    connect(Ed_Hledat, &QLineEdit::textChanged, this, [this] { hledej(); });
    connect(Seznam->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ukazVybrany(); });
    connect(Seznam, &QTableView::doubleClicked, this, [this] { zvol(Volba::Vlozit); });
    connect(Tl_Vlozit, &QPushButton::clicked, this, [this] { zvol(Volba::Vlozit); });
    connect(Tl_Spustit, &QPushButton::clicked, this, [this] { zvol(Volba::Spustit); });
    connect(Tl_Zavrit, &QPushButton::clicked, this, &QDialog::reject);
    // Both the search field and the list go through eventFilter, so Enter chooses from either of
    // them.
    Ed_Hledat->installEventFilter(this);
    Seznam->installEventFilter(this);
    // The first fill, with an empty search text.
    hledej();
    Ed_Hledat->setFocus();
}

OknoHistoriePrikazu::~OknoHistoriePrikazu() = default;

void OknoHistoriePrikazu::hledej()
{
    m_model->nastav(hledejVHistorii(m_historie, Ed_Hledat->text()));
    const QLocale mistni;
    // Shows "shown z total", e.g. "12 z 340".
    La_Pocet->setText(QStringLiteral("%1 z %2").arg(mistni.toString(m_model->rowCount()),
                                                    mistni.toString(m_historie.size())));
    // After a reset no row is current, and an empty result sends no row-change signal, so
    // ukazVybrany is called directly.
    if (m_model->rowCount() > 0)
        Seznam->setCurrentIndex(m_model->index(0, 0));
    ukazVybrany();
}

void OknoHistoriePrikazu::ukazVybrany()
{
    // With no current row, row() is -1, zaznam gives -1, and the buttons are disabled and the
    // preview emptied.
    const int i = m_model->zaznam(Seznam->currentIndex().row());
    const bool je = i >= 0;
    Tl_Vlozit->setEnabled(je);
    Tl_Spustit->setEnabled(je);
    Nahled->setPlainText(je ? m_historie[i].text : QString());
    // A puvodniDelka of 0 or more marks an entry stored shorter than it was run; the note gives
    // both sizes.
    if (je && m_historie[i].puvodniDelka >= 0) {
        La_Poznamka->setText(QStringLiteral("Příkaz byl delší (%1 bajtů); historie ho uchovává zkrácený na prvních %2 bajtů.")
                                 .arg(QLocale().toString(m_historie[i].puvodniDelka),
                                      QLocale().toString(kNejdelsiTextPrikazu)));
        La_Poznamka->show();
    } else {
        La_Poznamka->hide();
    }
}

void OknoHistoriePrikazu::zvol(Volba volba)
{
    const int i = m_model->zaznam(Seznam->currentIndex().row());
    // With nothing chosen the dialog stays open and the choice keeps its value.
    if (i < 0)
        return;
    m_volba = volba;
    m_text = m_historie[i].text;
    accept();
}

bool OknoHistoriePrikazu::eventFilter(QObject* objekt, QEvent* udalost)
{
    if (udalost->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(udalost);
        // Enter is consumed even when nothing is chosen, so it never reaches the dialog's default
        // handling.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            zvol(Volba::Vlozit);
            return true;
        }
        // The list moves while the keyboard stays in the search field.
        if (objekt == Ed_Hledat
            && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up || k->key() == Qt::Key_PageDown
                || k->key() == Qt::Key_PageUp)) {
            // Up, Down, PageUp and PageDown are sent on to the list, which moves its current row;
            // the list's own keys are not redirected, so they do not loop back here.
            QApplication::sendEvent(Seznam, k);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, udalost);
}

void OknoHistoriePrikazu::keyPressEvent(QKeyEvent* udalost)
{
    // F9 comes here when a child leaves it unhandled; F9 with any modifier goes on to QDialog.
    if (udalost->key() == Qt::Key_F9 && udalost->modifiers() == Qt::NoModifier) {
        zvol(Volba::Spustit);
        return;
    }
    // Esc and the other keys get QDialog's handling, which rejects the dialog on Esc.
    QDialog::keyPressEvent(udalost);
}
