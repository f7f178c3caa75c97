#pragma once

#include <QApplication>
#include <utility>

// The busy mouse pointer for as long as the object lives, or until ukonci().
class Zaneprazdneni {
public:
    explicit Zaneprazdneni(Qt::CursorShape tvar = Qt::WaitCursor) { QApplication::setOverrideCursor(tvar); }
    ~Zaneprazdneni() { ukonci(); }
    Zaneprazdneni(const Zaneprazdneni&) = delete;
    Zaneprazdneni& operator=(const Zaneprazdneni&) = delete;

    void ukonci()
    {
        if (std::exchange(m_zapnuto, false))
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_zapnuto = true;
};
