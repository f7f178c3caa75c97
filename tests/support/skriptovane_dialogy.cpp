/*
 * Answers each dialog call from the front of its own queue after appending a Zaznam of that kind
 * to zaznamy. When a queue is empty, the dialog is noted in neocekavane and gets a cancel-like
 * answer: nullopt, or tlacitko::Ne for questions. The constructor installs this object through
 * nastavDialogy and the destructor resets it to null.
 */
#include "skriptovane_dialogy.h"

SkriptovaneDialogy::SkriptovaneDialogy()
{
    nastavDialogy(this);
}

SkriptovaneDialogy::~SkriptovaneDialogy()
{
    nastavDialogy(nullptr);
}

QStringList SkriptovaneDialogy::texty(const QString& druh) const
{
    // Filters zaznamy by druh and keeps their order; a kind with no records gives an empty list.
    QStringList vysledek;
    for (const Zaznam& z : zaznamy)
        if (z.druh == druh)
            vysledek.append(z.text);
    return vysledek;
}

void SkriptovaneDialogy::zprava(const QString& text)
{
    // Plain messages are recorded under titulekAplikace() as their title and take no scripted
    // answer.
    zaznamy.append({QStringLiteral("zprava"), titulekAplikace(), text, 0, {}, {}, {}});
}

int SkriptovaneDialogy::schranka(const QString& titulek, const QString& text, int priznaky)
{
    zaznamy.append({QStringLiteral("schranka"), titulek, text, priznaky, {}, {}, {}});
    // Only the low four bits of priznaky decide whether an answer is taken. Flags with none of
    // them set give Ok and leave odpovedi untouched; any other value consumes one entry.
    if ((priznaky & 0x0F) == 0)
        return tlacitko::Ok;
    if (odpovedi.isEmpty()) {
        neocekavane.append(QStringLiteral("otázka: ") + text);
        return tlacitko::Ne;
    }
    return odpovedi.takeFirst();
}

void SkriptovaneDialogy::oknoText(const ParametryTextu& p)
{
    zaznamy.append({QStringLiteral("okno"), p.titulek, p.text, 0, p, {}, {}});
}

std::optional<QString> SkriptovaneDialogy::upravitText(const ParametryTextu& p)
{
    zaznamy.append({QStringLiteral("upravit"), p.titulek, p.text, 0, p, {}, {}});
    if (upravyTextu.isEmpty()) {
        neocekavane.append(QStringLiteral("úprava textu: ") + p.titulek);
        return std::nullopt;
    }
    return upravyTextu.takeFirst();
}

std::optional<QString> SkriptovaneDialogy::otevritSoubor(const ParametryOtevreni& p)
{
    zaznamy.append({QStringLiteral("otevrit"), p.titulek, QString(), 0, {}, p, {}});
    if (otevreni.isEmpty()) {
        neocekavane.append(QStringLiteral("otevření souboru: ") + p.titulek);
        return std::nullopt;
    }
    // The answer is taken before poOtevreni runs, so the hook can change the file system but not
    // the answer that is returned.
    const std::optional<QString> odpoved = otevreni.takeFirst();
    if (poOtevreni)
        poOtevreni();
    return odpoved;
}

std::optional<VysledekUlozeni> SkriptovaneDialogy::otevritSouborSFiltrem(const ParametryOtevreni& p)
{
    // Reuses otevritSoubor, so the record, the note for a missing answer and poOtevreni all apply
    // here too.
    const std::optional<QString> soubor = otevritSoubor(p);
    // A queued filter is consumed even when the dialog is cancelled or unscripted, which keeps
    // filtryOtevreni in step with otevreni.
    const int filtr = filtryOtevreni.isEmpty() ? p.indexFiltru : filtryOtevreni.takeFirst();
    if (!soubor)
        return std::nullopt;
    return VysledekUlozeni{*soubor, filtr};
}

std::optional<VysledekUlozeni> SkriptovaneDialogy::ulozitSoubor(const ParametryUlozeni& p)
{
    zaznamy.append({QStringLiteral("ulozit"), p.titulek, QString(), 0, {}, {}, p});
    if (ulozeni.isEmpty()) {
        neocekavane.append(QStringLiteral("uložení souboru: ") + p.titulek);
        return std::nullopt;
    }
    return ulozeni.takeFirst();
}

std::optional<QString> SkriptovaneDialogy::vstup(const QString& titulek, const QString& vyzva,
                                                 const QString& text)
{
    Zaznam z{QStringLiteral("vstup"), titulek, text, 0, {}, {}, {}};
    // The prompt is stored in okno.text because Zaznam has no field of its own for it; text keeps
    // the proposed value.
    z.okno.text = vyzva;
    zaznamy.append(z);
    if (vstupy.isEmpty()) {
        neocekavane.append(QStringLiteral("vstup: ") + vyzva);
        return std::nullopt;
    }
    return vstupy.takeFirst();
}

bool SkriptovaneDialogy::otevritUrl(const QString& adresa)
{
    zaznamy.append({QStringLiteral("url"), QString(), adresa, 0, {}, {}, {}});
    // Every link is recorded and answered with vysledekUrl, which no call consumes.
    return vysledekUrl;
}
