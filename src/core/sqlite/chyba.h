#pragma once

#include <QString>
#include <exception>
#include <optional>

// Where in an SQL text that ran statement by statement an error arose, in
// bytes of the text's UTF-8: the failing statement's number (from 1) and its
// extent [od, po) without the blanks around it, and the place SQLite names
// for the error (the start of the token it stopped at), -1 when it names none.
struct MistoChyby {
    int prikaz = 0;
    qsizetype od = 0;
    qsizetype po = 0;
    qsizetype posun = -1;
};

// The one error type of the program. Its message is the text the user sees;
// an error of a run of SQL also says where in the text it arose.
class Chyba : public std::exception {
public:
    explicit Chyba(QString zprava, std::optional<MistoChyby> misto = std::nullopt)
        : m_zprava(std::move(zprava)), m_utf8(m_zprava.toUtf8()), m_misto(misto)
    {
    }
    const QString& zprava() const noexcept { return m_zprava; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    const std::optional<MistoChyby>& misto() const noexcept { return m_misto; }

private:
    QString m_zprava;
    QByteArray m_utf8;
    std::optional<MistoChyby> m_misto;
};

// The text the user sees for any exception: the message of a Chyba, a Czech
// text for memory running out, and for anything else a Czech text with the
// exception's own words behind it.
QString textVyjimky(std::exception_ptr vyjimka);
