#include "dialogy/okno_text.h"

#include <Qsci/qsciscintilla.h>

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Esc in the editor closes the window, as in any dialog. The editor would
// take the key for itself (it cancels a selection there), and it has no use
// for it in a text window.
class EscZaviraOkno : public QObject {
public:
    explicit EscZaviraOkno(QDialog* okno) : QObject(okno), m_okno(okno) {}

    bool eventFilter(QObject* objekt, QEvent* udalost) override
    {
        if (udalost->type() == QEvent::KeyPress) {
            const auto* klavesa = static_cast<QKeyEvent*>(udalost);
            if (klavesa->key() == Qt::Key_Escape && klavesa->modifiers() == Qt::NoModifier) {
                m_okno->reject();
                return true;
            }
        }
        return QObject::eventFilter(objekt, udalost);
    }

private:
    QDialog* m_okno;
};

} // namespace

QWidget* vytvorOknoText(const ParametryTextu& p, QWidget* rodic)
{
    auto* okno = new QDialog(rodic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    okno->setAttribute(Qt::WA_DeleteOnClose, false);
    okno->setWindowTitle(p.titulek);
    okno->setFixedSize(p.sirka, p.vyska);
    auto* rozlozeni = new QVBoxLayout(okno);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    // A source editor without margins: it takes in a text of millions of
    // lines at once and lays out only what is on screen.
    auto* pole = new QsciScintilla(okno);
    pole->setObjectName(QStringLiteral("Memo"));
    rozlozeni->addWidget(pole);
    pole->setUtf8(true);
    // No styling data is kept for the text.
    void* dokument = reinterpret_cast<void*>(pole->SendScintilla(
        QsciScintillaBase::SCI_CREATEDOCUMENT, 0UL, long(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE)));
    pole->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, dokument);
    pole->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, dokument);
    pole->setMarginWidth(1, 0);
    pole->setWrapMode(p.zalamovani ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    // The horizontal scroll range follows the longest line seen.
    pole->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1UL);
    pole->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1UL);
    Qt::ScrollBarPolicy vodorovny = Qt::ScrollBarAlwaysOff;
    Qt::ScrollBarPolicy svisly = Qt::ScrollBarAlwaysOff;
    switch (p.posuvniky) {
    case posuvniky::Oba: vodorovny = svisly = Qt::ScrollBarAlwaysOn; break;
    case posuvniky::Vodorovny: vodorovny = Qt::ScrollBarAlwaysOn; break;
    case posuvniky::Svisly: svisly = Qt::ScrollBarAlwaysOn; break;
    case posuvniky::ObaPodlePotreby: vodorovny = svisly = Qt::ScrollBarAsNeeded; break;
    case posuvniky::VodorovnyPodlePotreby: vodorovny = Qt::ScrollBarAsNeeded; break;
    case posuvniky::SvislyPodlePotreby: svisly = Qt::ScrollBarAsNeeded; break;
    default: break; // no scroll bars
    }
    // The editor switches its scroll bars itself; the policies go on top.
    pole->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, vodorovny != Qt::ScrollBarAlwaysOff);
    pole->SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR, svisly != Qt::ScrollBarAlwaysOff);
    pole->setHorizontalScrollBarPolicy(vodorovny);
    pole->setVerticalScrollBarPolicy(svisly);
    if (p.pevnePismo) {
        QFont pismo(QStringLiteral("Courier New"), 10);
        pismo.setStyleHint(QFont::TypeWriter);
        pismo.setFixedPitch(true);
        pole->setFont(pismo);
    }
    // The bytes with their length: a NUL in the text does not end it.
    const QByteArray utf8 = p.text.toUtf8();
    pole->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                        utf8.constData());
    pole->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    pole->setReadOnly(p.jenCteni);
    pole->installEventFilter(new EscZaviraOkno(okno));
    // Centre of the screen.
    if (QScreen* obrazovka = rodic ? rodic->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = obrazovka->availableGeometry();
        okno->move(r.center() - QPoint(p.sirka / 2, p.vyska / 2));
    }
    return okno;
}
