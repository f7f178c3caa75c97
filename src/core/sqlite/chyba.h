#pragma once

#include <QString>
#include <exception>

// The one error type of the program. Its message is the text the user sees.
class Chyba : public std::exception {
public:
    explicit Chyba(QString zprava) : m_zprava(std::move(zprava)), m_utf8(m_zprava.toUtf8()) {}
    const QString& zprava() const noexcept { return m_zprava; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_zprava;
    QByteArray m_utf8;
};

// The text the user sees for any exception: the message of a Chyba, a Czech
// text for memory running out, and for anything else a Czech text with the
// exception's own words behind it.
QString textVyjimky(std::exception_ptr vyjimka);
