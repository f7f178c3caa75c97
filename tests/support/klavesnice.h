#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Typing as a user does, into whatever widget has the keyboard focus: one
// key press and release per character, a line break as Return, a letter
// beyond ASCII as a key event carrying its text.
inline void napis(const QString& text)
{
    for (const QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return;
        if (c == QLatin1Char('\n'))
            QTest::keyClick(w, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// One key (with modifiers) pressed where the keyboard focus is.
inline void stiskni(Qt::Key klavesa, Qt::KeyboardModifiers modifikatory = Qt::NoModifier)
{
    if (QWidget* w = QApplication::focusWidget())
        QTest::keyClick(w, klavesa, modifikatory);
}

// Runs krok on the first visible window of type W, as soon as one shows
// (a modal window that a command opens and waits on); gives up after ten
// seconds.
template <typename W, typename F>
void azSeUkaze(QObject* kontext, F krok, int zbyvaMs = 10000)
{
    QTimer::singleShot(10, kontext, [kontext, krok, zbyvaMs] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* okno = qobject_cast<W*>(w); okno && okno->isVisible()) {
                krok(*okno);
                return;
            }
        }
        if (zbyvaMs > 0)
            azSeUkaze<W>(kontext, krok, zbyvaMs - 10);
    });
}
