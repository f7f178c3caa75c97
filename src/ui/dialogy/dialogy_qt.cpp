/*
 * Implements Dialogy with Qt widgets: message boxes decoded from numeric flags, the text window
 * from vytvorOknoText, file dialogs and an input box. Each dialog runs modally, parented to the
 * active modal widget or else to the active window. The filter strings separated by '|' are
 * converted by filtryQt, and the chosen filter is mapped back to a 1-based index by its position
 * in that same list.
 */
#include "dialogy/dialogy_qt.h"

#include "dialogy/okno_text.h"
#include "dialogy/zaneprazdneni.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

namespace {

QWidget* vlastnik()
{
    // A modal dialog already open is preferred, so the new dialog stacks above it and not above
    // the main window.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Qt shows a line break as CR LF's LF; a lone CR would show as a box.
QString proZobrazeni(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

void QtDialogy::zprava(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, titulekAplikace(), proZobrazeni(text), QMessageBox::Ok,
                    vlastnik());
    box.exec();
}

int QtDialogy::schranka(const QString& titulek, const QString& text, int priznaky)
{
    QMessageBox::Icon ikona = QMessageBox::NoIcon;
    // The flags are packed by nibble: 0xF0 selects the icon, 0x0F the buttons and 0xF00 the
    // default button. For example, 292 gives Question, Yes/No and default index 1, which is No.
    switch (priznaky & 0xF0) {
    case priznak::IkonaChyba: ikona = QMessageBox::Critical; break;
    case priznak::IkonaOtaznik: ikona = QMessageBox::Question; break;
    case priznak::IkonaVarovani: ikona = QMessageBox::Warning; break;
    case priznak::IkonaInfo: ikona = QMessageBox::Information; break;
    default: break;
    }
    QList<QMessageBox::StandardButton> tlacitka;
    // Value 1 gives OK and Cancel, and any unknown button value falls back to a single OK.
    switch (priznaky & 0x0F) {
    case 1: tlacitka = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case priznak::AnoNeStorno: tlacitka = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case priznak::AnoNe: tlacitka = {QMessageBox::Yes, QMessageBox::No}; break;
    default: tlacitka = {QMessageBox::Ok}; break;
    }
    QMessageBox box(ikona, titulek, proZobrazeni(text), QMessageBox::NoButton, vlastnik());
    for (auto t : tlacitka)
        box.addButton(t);
    const int vychozi = (priznaky & 0xF00) / 256;
    // A default index past the buttons leaves Qt's own choice.
    if (vychozi < tlacitka.size())
        box.setDefaultButton(tlacitka.at(vychozi));
    // Escape answers Cancel when it is offered, otherwise No; a box with neither keeps Qt's
    // handling.
    if (tlacitka.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (tlacitka.contains(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return tlacitko::Ano;
    case QMessageBox::No: return tlacitko::Ne;
    case QMessageBox::Cancel: return tlacitko::Storno;
    case QMessageBox::Ok: return tlacitko::Ok;
    // When no standard button was clicked, the result is Cancel if offered, else OK.
    default: return tlacitka.contains(QMessageBox::Cancel) ? tlacitko::Storno : tlacitko::Ok;
    }
}

void QtDialogy::oknoText(const ParametryTextu& p)
{
    // Taking in a text of megabytes takes a moment: the busy pointer stays
    // until the window's own event loop runs.
    Zaneprazdneni ukazatel;
    // The window is owned here and deleted on return, even though it has a parent.
    std::unique_ptr<QWidget> okno(vytvorOknoText(p, vlastnik()));
    // A zero timer fires only once exec's loop is running, so the busy pointer ends just when the
    // window can respond. Capturing ukazatel by reference holds up because exec blocks inside this
    // scope.
    QTimer::singleShot(0, okno.get(), [&ukazatel] { ukazatel.ukonci(); });
    static_cast<QDialog*>(okno.get())->exec();
}

std::optional<QString> QtDialogy::upravitText(const ParametryTextu& p)
{
    Zaneprazdneni ukazatel;
    ParametryTextu upravy = p;
    // An editing window is always writable, whatever the caller passed.
    upravy.jenCteni = false;
    std::unique_ptr<QWidget> okno(vytvorOknoText(upravy, vlastnik()));
    auto* dialog = static_cast<QDialog*>(okno.get());
    auto* tlacitka = new QDialogButtonBox(dialog);
    tlacitka->setObjectName(QStringLiteral("Tlacitka"));
    tlacitka->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    tlacitka->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    QObject::connect(tlacitka, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(tlacitka, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->layout()->addWidget(tlacitka);
    // The editor is looked up by the object name Memo to place the caret and read the text back.
    auto* pole = dialog->findChild<QsciScintilla*>(QStringLiteral("Memo"));
    // The caret at the end, where typing goes on.
    pole->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    pole->setFocus();
    QTimer::singleShot(0, dialog, [&ukazatel] { ukazatel.ukonci(); });
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const long delka = pole->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray bajty = pole->bytes(0, int(delka));
    // The bytes are cut to exactly the length Scintilla reports before being decoded as UTF-8.
    bajty.truncate(delka);
    return QString::fromUtf8(bajty);
}

QStringList filtryQt(const QString& filtr)
{
    const QStringList kusy = filtr.split(QLatin1Char('|'));
    QStringList vysledek;
    // Pieces are taken in label/pattern pairs, and a trailing unpaired piece is ignored.
    for (qsizetype i = 0; i + 1 < kusy.size(); i += 2) {
        const QString popis = kusy.at(i);
        QString vzor = kusy.at(i + 1);
#ifndef Q_OS_WIN
        if (vzor == QLatin1String("*.*"))
            vzor = QStringLiteral("*");
#endif
        vzor.replace(QLatin1Char(';'), QLatin1Char(' '));
        // For example, Text|*.txt;*.sql|All|*.* becomes Text (*.txt *.sql) and, outside Windows,
        // All (*). A label that already ends in a parenthesised part is kept as it is.
        if (popis.endsWith(QLatin1Char(')')) && popis.contains(QLatin1Char('(')))
            vysledek.append(popis);
        else
            vysledek.append(popis + QLatin1String(" (") + vzor + QLatin1Char(')'));
    }
    return vysledek;
}

namespace {

// The file dialog of either kind once its mode is set: the filters with the
// one of indexFiltru (from 1) chosen, the file name proposed; shown modally.
// The first file chosen, or nothing.
std::optional<QString> vyberSoubor(QFileDialog& dialog, const QString& filtr, int indexFiltru,
                                   const QString& soubor)
{
    const QStringList filtry = filtryQt(filtr);
    dialog.setNameFilters(filtry);
    // An index outside 1..count leaves the dialog's first filter selected.
    if (indexFiltru >= 1 && indexFiltru <= filtry.size())
        dialog.selectNameFilter(filtry.at(indexFiltru - 1));
    if (!soubor.isEmpty())
        dialog.selectFile(soubor);
    // A dialog accepted without a selected file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtDialogy::otevritSoubor(const ParametryOtevreni& p)
{
    QFileDialog dialog(vlastnik(), p.titulek, p.adresar);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return vyberSoubor(dialog, p.filtr, p.indexFiltru, p.soubor);
}

std::optional<VysledekUlozeni> QtDialogy::otevritSouborSFiltrem(const ParametryOtevreni& p)
{
    QFileDialog dialog(vlastnik(), p.titulek, p.adresar);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const std::optional<QString> soubor = vyberSoubor(dialog, p.filtr, p.indexFiltru, p.soubor);
    if (!soubor)
        return std::nullopt;
    VysledekUlozeni v;
    v.soubor = *soubor;
    // indexOf returns -1 when the selected filter is not in the list, and qMax turns that into 1.
    v.indexFiltru = qMax(1, int(filtryQt(p.filtr).indexOf(dialog.selectedNameFilter())) + 1);
    return v;
}

std::optional<VysledekUlozeni> QtDialogy::ulozitSoubor(const ParametryUlozeni& p)
{
    QFileDialog dialog(vlastnik(), p.titulek, p.adresar);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt asks about overwriting an existing file only when the caller requested it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !p.dotazNaPrepsani);
    dialog.setDefaultSuffix(p.vychoziPripona);
    const std::optional<QString> soubor = vyberSoubor(dialog, p.filtr, p.indexFiltru, p.soubor);
    if (!soubor)
        return std::nullopt;
    VysledekUlozeni v;
    v.soubor = *soubor;
    // A selected filter missing from the list gives 0 here, which is then raised to 1.
    v.indexFiltru = int(filtryQt(p.filtr).indexOf(dialog.selectedNameFilter())) + 1;
    if (v.indexFiltru < 1)
        v.indexFiltru = 1;
    return v;
}

std::optional<QString> QtDialogy::vstup(const QString& titulek, const QString& vyzva,
                                        const QString& text)
{
    bool ok = false;
    const QString vysledek =
        QInputDialog::getText(vlastnik(), titulek, vyzva, QLineEdit::Normal, text, &ok);
    // Cancel gives nothing, while an accepted empty text is returned as an empty string.
    if (!ok)
        return std::nullopt;
    return vysledek;
}

bool QtDialogy::otevritUrl(const QString& adresa)
{
    // fromUserInput also accepts a local path or a bare host name and turns it into a URL.
    return QDesktopServices::openUrl(QUrl::fromUserInput(adresa));
}
